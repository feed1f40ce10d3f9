# SPDX-License-Identifier: GPL-3.0-or-later
# The sources of the built-in lexicon as text, into OUT: libime's pinyin
# dictionary DICT dumped by PINYINDICT (libime_pinyindict), and the Unihan
# readings UNIHAN unpacked by BZIP2.
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${PINYINDICT}" -d "${DICT}" "${OUT}/sc.txt" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PINYINDICT} -d ${DICT} failed: ${result}")
endif()
execute_process(COMMAND "${BZIP2}" -dc "${UNIHAN}" OUTPUT_FILE "${OUT}/Unihan_Readings.txt"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BZIP2} -dc ${UNIHAN} failed: ${result}")
endif()
