# SPDX-License-Identifier: GPL-3.0-or-later
# Speaks the demo clips with espeak-ng into CLIPS_DIR, at their places in a
# program folder (voice/, tool/自定义/), so no audio is kept in the
# repository. Clips already there are left alone; without espeak-ng the
# catalogue still loads and the missing clips simply do not play. The folder
# tool/自定义 is made in any case: it is where saved speech goes.
# Usage: cmake -DCLIPS_DIR=... [-DESPEAK_NG=/path/to/espeak-ng] -P make_clips.cmake
if(NOT CLIPS_DIR)
  message(FATAL_ERROR "make_clips.cmake: CLIPS_DIR is not set")
endif()
file(MAKE_DIRECTORY "${CLIPS_DIR}/tool/自定义")
if(NOT ESPEAK_NG)
  find_program(ESPEAK_NG espeak-ng)
endif()
if(NOT ESPEAK_NG)
  message(WARNING "espeak-ng not found: the demo clips are not made")
  return()
endif()

# Each clip: its path in the program folder, then the text spoken.
set(clips
  "voice/欢迎光临.wav|欢迎光临星禾网吧"
  "voice/欢迎再次光临.wav|欢迎再次光临，祝您上网愉快"
  "voice/新会员.wav|新会员请到前台办理会员卡"
  "voice/请勿吸烟.wav|本网吧禁止吸烟，谢谢合作"
  "voice/保管好财物.wav|请保管好您的随身财物"
  "voice/即将下机.wav|您的余额不足，即将下机，请到前台充值"
  "voice/营业结束.wav|本店即将结束营业，请顾客们做好准备"
  "tool/自定义/寻人启事.wav|请张先生到前台来一下"
  "tool/自定义/节日/新年快乐.wav|星禾网吧祝大家新年快乐"
  "tool/自定义/节日/中秋快乐.wav|星禾网吧祝大家中秋快乐")

foreach(clip IN LISTS clips)
  string(REPLACE "|" ";" parts "${clip}")
  list(GET parts 0 rel)
  list(GET parts 1 text)
  set(out "${CLIPS_DIR}/${rel}")
  if(EXISTS "${out}")
    continue()
  endif()
  get_filename_component(dir "${out}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  # Volume 75: Mandarin clips at 100.
  execute_process(COMMAND "${ESPEAK_NG}" -v cmn-latn-pinyin -a 75 -w "${out}" "${text}"
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    file(REMOVE "${out}")
    message(WARNING "espeak-ng could not make ${rel}: ${error}")
  endif()
endforeach()
