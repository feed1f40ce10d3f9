<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ScheduleWidgets</name>
    <message>
        <source>“%1”不是有效的时间：请输入如 22:00 或 22:00:00 的时间</source>
        <translation>“%1” is not a valid time: enter a time such as 22:00 or 22:00:00</translation>
    </message>
</context>
<context>
    <name>TDateTimePicker</name>
    <message>
        <source>不是有效的时间：请输入如 22:00 或 22:00:00 的时间</source>
        <translation>Not a valid time: enter a time such as 22:00 or 22:00:00</translation>
    </message>
</context>
<context>
    <name>TFrmMain</name>
    <message>
        <source>星禾网吧，网吧星禾</source>
        <translation>Xinghe Net Café</translation>
    </message>
    <message>
        <source>我要提交没收录的语音</source>
        <translation>Request a new clip</translation>
    </message>
    <message>
        <source>加盟最赚钱的网吧增值联盟</source>
        <translation>Join the café league</translation>
    </message>
    <message>
        <source>即时播报(双击播报)</source>
        <translation>Instant (double-click)</translation>
    </message>
    <message>
        <source>定时设置</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>浏览选择</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>定时时间（精确到秒）</source>
        <translation>Time (to the second)</translation>
    </message>
    <message>
        <source>播报语音文件：</source>
        <translation>Sound file:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>休息日…</source>
        <translation>Rest days…</translation>
    </message>
    <message>
        <source>休息日与调休</source>
        <translation>Rest Days and Swapped Days</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>导出定时表</source>
        <translation>Export Schedule</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>导入定时表</source>
        <translation>Import Schedule</translation>
    </message>
    <message>
        <source>正在播报</source>
        <translation>Now Playing</translation>
    </message>
    <message>
        <source>自定义语音合成</source>
        <translation>Text to Speech</translation>
    </message>
    <message>
        <source>在这输入想要说的话：</source>
        <translation>Text to say:</translation>
    </message>
    <message>
        <source>试听</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>语言选择</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>调用系统录音机人工录音</source>
        <translation>Record with the sound recorder</translation>
    </message>
    <message>
        <source>播报记录…</source>
        <translation>Play Log…</translation>
    </message>
    <message>
        <source>声音输出…</source>
        <translation>Sound Output…</translation>
    </message>
    <message>
        <source>休息日与调休…</source>
        <translation>Rest Days and Swapped Days…</translation>
    </message>
    <message>
        <source>关闭窗口时隐藏到托盘</source>
        <translation>Hide in the Tray on Close</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>朔岚播报台 V1.1.0.1015</source>
        <translation>Front-desk Announcer V1.1.0.1015</translation>
    </message>
    <message>
        <source>语音合成</source>
        <translation>Speech</translation>
    </message>
    <message>
        <source>定时文件没有打开</source>
        <translation>The schedule file is not open</translation>
    </message>
    <message>
        <source>朔岚播报台定时表 (*.zip)|*.zip</source>
        <translation>Front-desk Announcer schedules (*.zip)|*.zip</translation>
    </message>
    <message>
        <source>定时表-</source>
        <translation>schedule-</translation>
    </message>
    <message>
        <source>定时表已导出到 %1。</source>
        <translation>The schedule was exported to %1.</translation>
    </message>
    <message>
        <source>导入会替换现有的 %1 条定时条目（连同播放规则）和 %2 个休息日与调休，换成文件中的 %3 条定时条目和 %4 个休息日与调休。
文件带来的 %5 个语音文件放进数据文件夹，不会覆盖已有的文件。</source>
        <translation>The import replaces the %1 schedule entries there are now (with their rules) and %2 rest and swapped days with the file&apos;s %3 schedule entries and %4 rest and swapped days.
The %5 sound files the file brings go into the data folder; files already there are not overwritten.</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message numerus="yes">
        <source>已导入 %n 条定时条目。</source>
        <translation>
            <numerusform>%n schedule entry was imported.</numerusform>
            <numerusform>%n schedule entries were imported.</numerusform>
        </translation>
    </message>
    <message>
        <source>提示音…</source>
        <translation>Chime…</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>无法写入文件 %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
</context>
<context>
    <name>TSpFileStream</name>
    <message>
        <source>不支持波形格式类型 %1。</source>
        <translation>The wave format type %1 is not supported.</translation>
    </message>
    <message>
        <source>不支持文件模式 %1。</source>
        <translation>The file mode %1 is not supported.</translation>
    </message>
    <message>
        <source>语音事件不能写入波形文件。</source>
        <translation>Speech events cannot be written to a wave file.</translation>
    </message>
</context>
<context>
    <name>TSpVoice</name>
    <message>
        <source>默认</source>
        <translation>default</translation>
    </message>
    <message>
        <source>没有安装能说语言 %1 的语音。</source>
        <translation>No voice is installed that speaks the language %1.</translation>
    </message>
</context>
<context>
    <name>TWindowsMediaPlayer</name>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>播放位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>announcer::AudioOutputDialog</name>
    <message>
        <source>声音输出</source>
        <translation>Sound Output</translation>
    </message>
    <message>
        <source>播报和语音从这个声音设备播放：</source>
        <translation>Announcements and speech play on this sound device:</translation>
    </message>
    <message>
        <source>声音设备</source>
        <translation>Sound device</translation>
    </message>
    <message>
        <source>系统默认</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>试听(&amp;T)</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>在选中的设备上播放一小段测试声音</source>
        <translation>Play a short test sound on the selected device</translation>
    </message>
    <message>
        <source>正在查找声音设备…</source>
        <translation>Looking for sound devices…</translation>
    </message>
    <message>
        <source>（未连接）</source>
        <translation> (not connected)</translation>
    </message>
    <message>
        <source>保存的声音设备“%1”现在不在，正在使用系统默认设备。</source>
        <translation>The saved sound device “%1” is not there now; the system default device is in use.</translation>
    </message>
    <message>
        <source>正在播放测试声音…</source>
        <translation>Playing the test sound…</translation>
    </message>
    <message>
        <source>无法播放测试声音。</source>
        <translation>The test sound could not be played.</translation>
    </message>
    <message>
        <source>测试声音已播放。</source>
        <translation>The test sound has played.</translation>
    </message>
    <message>
        <source>这个声音设备没有播放测试声音。</source>
        <translation>This sound device did not play the test sound.</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
</context>
<context>
    <name>announcer::ChimeDialog</name>
    <message>
        <source>提示音</source>
        <translation>Chime</translation>
    </message>
    <message>
        <source>在定时播报之前播放提示音</source>
        <translation>Play a chime before scheduled announcements</translation>
    </message>
    <message>
        <source>提示音文件：</source>
        <translation>Chime file:</translation>
    </message>
    <message>
        <source>提示音文件</source>
        <translation>Chime file</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>在每个定时条目之前播放</source>
        <translation>Before every schedule entry</translation>
    </message>
    <message>
        <source>只在勾选了“先放提示音”的条目之前播放</source>
        <translation>Only before entries with “Chime first” ticked</translation>
    </message>
    <message>
        <source>提示音播完后才播放条目；条目设为播放几遍时，提示音只在第一遍之前播放。</source>
        <translation>The entry plays once the chime is over; an entry set to play several times has the chime only before the first time.</translation>
    </message>
    <message>
        <source>请选择提示音文件，或者不勾选“在定时播报之前播放提示音”。</source>
        <translation>Please choose a chime file, or untick “Play a chime before scheduled announcements”.</translation>
    </message>
    <message>
        <source>找不到提示音文件：%1</source>
        <translation>The chime file is not there: %1</translation>
    </message>
</context>
<context>
    <name>announcer::ChimeSetting</name>
    <message>
        <source>无法保存设置：%1</source>
        <translation>Cannot save the settings: %1</translation>
    </message>
</context>
<context>
    <name>announcer::CommandLine</name>
    <message>
        <source>显示这段帮助并退出。</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>显示版本并退出。</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>启动时窗口隐藏在通知区域（托盘）；自动启动项使用它。</source>
        <translation>Start with the window hidden in the notification area (tray); the autostart entry uses it.</translation>
    </message>
    <message>
        <source>把窗口带到前面（从托盘里出来）；没有运行的程序时打开一个。</source>
        <translation>Bring the window to the front (out of the tray); open one when the program is not running.</translation>
    </message>
    <message>
        <source>播放语音目录中名为 NAME 的语音（同名时播放列表中的第一个；用“分组/名称”指定分组），或者播放声音文件 NAME。</source>
        <translation>Play the catalogue&apos;s clip named NAME (of clips with the same name the first in the list; &quot;group/name&quot; names the group), or the sound file NAME.</translation>
    </message>
    <message>
        <source>用语音合成读出 TEXT，和“试听”一样。</source>
        <translation>Speak TEXT with speech synthesis, as Preview does.</translation>
    </message>
    <message>
        <source>--say 的语言：zh（中文，默认）或 en（英文）。</source>
        <translation>The language of --say: zh (Chinese, the default) or en (English).</translation>
    </message>
    <message>
        <source>立即停止正在播放的声音和语音合成。</source>
        <translation>Stop the sound and speech that play, at once.</translation>
    </message>
    <message>
        <source>显示中文语音将怎样读 TEXT（拼音和声调），然后退出。</source>
        <translation>Show how the Chinese voice will read TEXT (pinyin and tones), then exit.</translation>
    </message>
    <message>
        <source>--%1 %2：缺少 %2</source>
        <translation>--%1 %2: %2 is missing</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>--%1 只能给一次</source>
        <translation>--%1 may be given only once</translation>
    </message>
    <message>
        <source>一次只能给一个命令</source>
        <translation>Only one command may be given at a time</translation>
    </message>
    <message>
        <source>--lang 只和 --say 一起使用</source>
        <translation>--lang goes only with --say</translation>
    </message>
    <message>
        <source>--play 需要语音的名称或文件</source>
        <translation>--play needs the name of a clip or a file</translation>
    </message>
    <message>
        <source>--lang 只能是 zh 或 en</source>
        <translation>--lang must be zh or en</translation>
    </message>
    <message>
        <source>朔岚播报台：网吧前台的语音播报。
不带选项时打开窗口；同一个数据文件夹的程序已经在运行时，把它的窗口带到前面。
--play、--say、--stop 交给已经运行的程序执行；没有运行的程序时不会启动新的。</source>
        <translation>Front-desk Announcer: voice announcements at an internet café&apos;s front desk.
Without options it opens the window; when the program already runs on the same data folder, it brings that window to the front.
--play, --say and --stop are carried out by the running program; when none runs, none is started.</translation>
    </message>
    <message>
        <source>用法：announcer [选项]</source>
        <translation>Usage: announcer [options]</translation>
    </message>
    <message>
        <source>
选项：
</source>
        <translation>
Options:
</translation>
    </message>
    <message>
        <source>
退出码：
  0  完成
  1  运行中的程序没有执行：语音目录中没有这个名称、文件不存在、文字太长等（见标准错误）
  2  参数不对
  3  这个数据文件夹没有运行中的程序
  4  运行中的程序没有响应</source>
        <translation>
Exit status:
  0  done
  1  the running program did not carry it out: no such name in the catalogue, no such file, a text too long and the like (see standard error)
  2  wrong arguments
  3  no program runs on this data folder
  4  the running program does not answer</translation>
    </message>
</context>
<context>
    <name>announcer::CornerWidget</name>
    <message>
        <source>正在播放</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>全部停止</source>
        <translation>Stop All</translation>
    </message>
    <message>
        <source>停止正在播放的声音和语音合成（Esc）</source>
        <translation>Stop the sound and speech that play (Esc)</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>More</translation>
    </message>
    <message>
        <source>剩余 %1:%2:%3</source>
        <translation>%1:%2:%3 left</translation>
    </message>
    <message>
        <source>剩余 %1:%2</source>
        <translation>%1:%2 left</translation>
    </message>
</context>
<context>
    <name>announcer::EngineLoader</name>
    <message>
        <source>无法加载语音合成引擎。</source>
        <translation>The speech engine cannot be loaded.</translation>
    </message>
    <message>
        <source>没有语音合成引擎模块。</source>
        <translation>No speech engine module is named.</translation>
    </message>
</context>
<context>
    <name>announcer::EngineModule</name>
    <message>
        <source>请重新安装朔岚播报台。</source>
        <translation> Please reinstall Front-desk Announcer.</translation>
    </message>
    <message>
        <source>无法加载模块文件“%1”：缺少它需要的程序库 %2。请安装 %2 所在的软件包。</source>
        <translation>Cannot load the module file “%1”: the library %2 it needs is missing. Please install the package that holds %2.</translation>
    </message>
    <message>
        <source>无法加载模块文件“%1”：已安装的程序库中没有它需要的函数 %2，程序库的版本可能不符。</source>
        <translation>Cannot load the module file “%1”: the installed libraries lack the function %2 it needs; a library may be of another version.</translation>
    </message>
    <message>
        <source>无法加载模块文件“%1”（%2）。</source>
        <translation>Cannot load the module file “%1” (%2).</translation>
    </message>
    <message>
        <source>无法读取模块文件“%1”：%2。</source>
        <translation>Cannot read the module file “%1”: %2.</translation>
    </message>
    <message>
        <source>模块文件“%1”不能在本机使用，%2。</source>
        <translation>The module file “%1” cannot be used on this machine: %2.</translation>
    </message>
    <message>
        <source>模块文件“%1”已损坏：%2。</source>
        <translation>The module file “%1” is damaged: %2.</translation>
    </message>
    <message>
        <source>找不到模块文件 %1（查找过的文件夹：%2）。</source>
        <translation>The module file %1 is not there (folders looked in: %2).</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>模块文件“%1”缺少入口函数 %2，它可能来自另一个版本。</source>
        <translation>The module file “%1” lacks the entry function %2; it may come from another version.</translation>
    </message>
</context>
<context>
    <name>announcer::ErrorGuard</name>
    <message>
        <source>未知错误</source>
        <translation>unknown error</translation>
    </message>
</context>
<context>
    <name>announcer::ExceptionDay</name>
    <message>
        <source>%1至%2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>休息日（不播放）</source>
        <translation>Rest day (nothing plays)</translation>
    </message>
    <message>
        <source>按%1播放</source>
        <translation>Plays as %1</translation>
    </message>
</context>
<context>
    <name>announcer::ExceptionDaysDialog</name>
    <message>
        <source>休息日整天不播放任何定时条目；调休日按所选的星期几播放（例如节假日按周日播放）。改动立即生效。</source>
        <translation>On a rest day no schedule entry plays all day; a swapped day plays as the weekday chosen (a holiday as a Sunday, for instance). Changes take effect at once.</translation>
    </message>
    <message>
        <source>休息日与调休</source>
        <translation>Rest Days and Swapped Days</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>第一天</source>
        <translation>First day</translation>
    </message>
    <message>
        <source>最后一天</source>
        <translation>Last day</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>休息日（不播放）</source>
        <translation>Rest day (nothing plays)</translation>
    </message>
    <message>
        <source>播放：</source>
        <translation>Plays:</translation>
    </message>
    <message>
        <source>例如：春节</source>
        <translation>for example: Spring Festival</translation>
    </message>
    <message>
        <source>说明：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>announcer::HotkeyController</name>
    <message>
        <source>全部停止</source>
        <translation>Stop All</translation>
    </message>
    <message>
        <source>播放“%1”</source>
        <translation>Play “%1”</translation>
    </message>
</context>
<context>
    <name>announcer::HotkeyDialog</name>
    <message>
        <source>快捷键</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>启用全局快捷键（在其他程序里也能用）</source>
        <translation>Turn global shortcuts on (they work in other programs too)</translation>
    </message>
    <message>
        <source>全部停止的快捷键</source>
        <translation>Shortcut for Stop All</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>全部停止：</source>
        <translation>Stop all:</translation>
    </message>
    <message>
        <source>语音</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>语音的快捷键</source>
        <translation>Shortcuts for clips</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>要绑定的命令</source>
        <translation>The command to bind</translation>
    </message>
    <message>
        <source>播放语音的快捷键：</source>
        <translation>Shortcuts that play clips:</translation>
    </message>
    <message>
        <source>未应用</source>
        <translation>not applied</translation>
    </message>
    <message>
        <source>有效</source>
        <translation>in effect</translation>
    </message>
    <message>
        <source>已被其他程序占用</source>
        <translation>taken by another program</translation>
    </message>
    <message>
        <source>不能用作全局快捷键</source>
        <translation>cannot be a global shortcut</translation>
    </message>
    <message>
        <source>等待桌面确认</source>
        <translation>waiting for the desktop</translation>
    </message>
    <message>
        <source>桌面没有接受</source>
        <translation>the desktop did not accept it</translation>
    </message>
    <message>
        <source>未启用</source>
        <translation>off</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>全局快捷键由 %1 提供。</source>
        <translation>Global shortcuts come from %1.</translation>
    </message>
    <message>
        <source>启用后，按下快捷键时即使其他程序在前面也会执行。</source>
        <translation>Once on, a shortcut works even while another program is in front.</translation>
    </message>
    <message>
        <source>这个桌面不提供全局快捷键（例如 Wayland 上没有 XDG 桌面门户的 GlobalShortcuts）。请在桌面的“键盘快捷键”设置里添加自定义快捷键，命令如下（播放语音时把名称换成语音的名称）：</source>
        <translation>This desktop offers no global shortcuts (on Wayland, for instance, without the XDG desktop portal&apos;s GlobalShortcuts). Add custom shortcuts in the desktop&apos;s keyboard shortcut settings with these commands (to play a clip, put its name for NAME):</translation>
    </message>
    <message>
        <source>announcer --stop    announcer --play 名称</source>
        <translation>announcer --stop    announcer --play NAME</translation>
    </message>
</context>
<context>
    <name>announcer::ModuleFileCheck</name>
    <message>
        <source>x86（32 位）</source>
        <translation>x86 (32-bit)</translation>
    </message>
    <message>
        <source>ARM（32 位）</source>
        <translation>ARM (32-bit)</translation>
    </message>
    <message>
        <source>机器类型 %1</source>
        <translation>machine type %1</translation>
    </message>
    <message>
        <source>文件不完整（%1 字节，应至少有 %2 字节），可能是复制或更新没有完成</source>
        <translation>the file is incomplete (%1 bytes of at least %2); a copy or an update may not have finished</translation>
    </message>
    <message>
        <source>架构不符：</source>
        <translation>the architecture differs: </translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>没有读取权限</source>
        <translation>no permission to read it</translation>
    </message>
    <message>
        <source>文件是空的（0 字节），可能是复制或更新没有完成</source>
        <translation>the file is empty (0 bytes); a copy or an update may not have finished</translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>这不是程序库文件</source>
        <translation>this is not a library file</translation>
    </message>
    <message>
        <source>文件头已损坏</source>
        <translation>the file header is damaged</translation>
    </message>
    <message>
        <source>这是 32 位的程序库，本程序是 64 位的</source>
        <translation>this is a 32-bit library and the program is 64-bit</translation>
    </message>
    <message>
        <source>这是 64 位的程序库，本程序是 32 位的</source>
        <translation>this is a 64-bit library and the program is 32-bit</translation>
    </message>
    <message>
        <source>程序库的字节序与本机不同</source>
        <translation>the library&apos;s byte order differs from this machine&apos;s</translation>
    </message>
    <message>
        <source>这是 %1 的程序库，本机是 %2</source>
        <translation>this is a library for %1 and this machine is %2</translation>
    </message>
    <message>
        <source>这不是共享库文件</source>
        <translation>this is not a shared library</translation>
    </message>
    <message>
        <source>程序头已损坏</source>
        <translation>the program header is damaged</translation>
    </message>
</context>
<context>
    <name>announcer::MpvEngine</name>
    <message>
        <source>无法创建媒体播放器（libmpv）。</source>
        <translation>The media player (libmpv) cannot be created.</translation>
    </message>
</context>
<context>
    <name>announcer::NextAnnouncement</name>
    <message>
        <source>今天</source>
        <translation>today</translation>
    </message>
    <message>
        <source>明天</source>
        <translation>tomorrow</translation>
    </message>
    <message>
        <source>后天</source>
        <translation>the day after tomorrow</translation>
    </message>
    <message>
        <source>%1月%2日 %3</source>
        <translation>%3 %1/%2</translation>
    </message>
    <message>
        <source>下一条：</source>
        <translation>Next: </translation>
    </message>
    <message>
        <source>下一条：%1天内没有要播放的条目</source>
        <translation>Next: nothing plays in the next %1 days</translation>
    </message>
    <message>
        <source>
今天：</source>
        <translation>
Today: </translation>
    </message>
</context>
<context>
    <name>announcer::PlayLogModel</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>来源</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
</context>
<context>
    <name>announcer::PlayLogViewer</name>
    <message numerus="yes">
        <source>&#x3000;%n 条记录未能写入</source>
        <translation>
            <numerusform>  %n line could not be written</numerusform>
            <numerusform>  %n lines could not be written</numerusform>
        </translation>
    </message>
    <message>
        <source>播报记录</source>
        <translation>Play Log</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>全部日期</source>
        <translation>All dates</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation>Reading…</translation>
    </message>
    <message numerus="yes">
        <source>%Ln 条</source>
        <translation>
            <numerusform>%Ln entry</numerusform>
            <numerusform>%Ln entries</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>announcer::PortalGlobalShortcuts</name>
    <message>
        <source>XDG 桌面门户 GlobalShortcuts（版本 %1）</source>
        <translation>the XDG desktop portal&apos;s GlobalShortcuts (version %1)</translation>
    </message>
</context>
<context>
    <name>announcer::Program</name>
    <message>
        <source>朔岚播报台没有在数据文件夹 %1 中运行；这个命令只交给运行中的程序，不会启动它。</source>
        <translation>Front-desk Announcer is not running on the data folder %1; this command goes only to the running program and does not start it.</translation>
    </message>
    <message>
        <source>朔岚播报台在数据文件夹 %1 中运行，但没有响应。</source>
        <translation>Front-desk Announcer runs on the data folder %1 but does not answer.</translation>
    </message>
    <message>
        <source>运行中的程序的回答无法理解（它的版本可能不同）。</source>
        <translation>The running program&apos;s answer cannot be understood (it may be another version).</translation>
    </message>
    <message>
        <source>朔岚播报台已在数据文件夹 %1 中运行，但没有响应。请稍候再打开；如果它一直没有响应，请先结束它。</source>
        <translation>Front-desk Announcer already runs on the data folder %1 but does not answer. Please open it again in a moment; if it keeps not answering, end it first.</translation>
    </message>
    <message>
        <source>朔岚播报台</source>
        <translation>Front-desk Announcer</translation>
    </message>
    <message>
        <source>用 announcer --help 查看选项。</source>
        <translation>See announcer --help for the options.</translation>
    </message>
    <message>
        <source>快捷键…</source>
        <translation>Shortcuts…</translation>
    </message>
    <message>
        <source>手机遥控…</source>
        <translation>Phone Remote…</translation>
    </message>
</context>
<context>
    <name>announcer::QtDialogs</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认另存为</source>
        <translation>Confirm Save As</translation>
    </message>
    <message>
        <source>“%1”已存在。
要替换它吗？</source>
        <translation>“%1” already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>announcer::RecorderDialog</name>
    <message>
        <source>没有找到麦克风：声音服务器或声卡没有录音输入。请接上麦克风，或在系统的声音设置里选择输入设备。</source>
        <translation>No microphone found: the sound server or the sound card has no recording input. Please plug a microphone in, or choose an input device in the system&apos;s sound settings.</translation>
    </message>
    <message>
        <source>声音服务器没有响应，无法录音。</source>
        <translation>The sound server does not answer; nothing can be recorded.</translation>
    </message>
    <message>
        <source>麦克风正被其他程序占用，或不能这样录音。</source>
        <translation>The microphone is taken by another program, or cannot record this way.</translation>
    </message>
    <message>
        <source>麦克风断开了，录音已停止；已经录下的部分还在。</source>
        <translation>The microphone went away and the recording stopped; what was recorded so far is kept.</translation>
    </message>
    <message>
        <source>没有声音设备可以播放这段录音。</source>
        <translation>No sound device can play this recording.</translation>
    </message>
    <message>
        <source>录音已达到最长 %1 分钟，已自动停止。</source>
        <translation>The recording reached its longest, %1 minutes, and stopped.</translation>
    </message>
    <message>
        <source>录音</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>录音(&amp;R)</source>
        <translation>&amp;Record</translation>
    </message>
    <message>
        <source>停止(&amp;S)</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>试听(&amp;L)</source>
        <translation>&amp;Listen</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>名称(&amp;N)：</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>录音 </source>
        <translation>Recording </translation>
    </message>
    <message>
        <source>保存到：%1</source>
        <translation>Saves into: %1</translation>
    </message>
    <message>
        <source>点“录音”开始，说完点“停止”。</source>
        <translation>Click Record to begin and Stop when you are done.</translation>
    </message>
    <message>
        <source>保存(&amp;A)</source>
        <translation>S&amp;ave</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>这段录音还没有保存。重新录音会替换它，要重新录吗？</source>
        <translation>This recording has not been saved. Recording again replaces it; record again?</translation>
    </message>
    <message>
        <source>重新录音</source>
        <translation>Record Again</translation>
    </message>
    <message>
        <source>请先给录音起个名称。</source>
        <translation>Please give the recording a name first.</translation>
    </message>
    <message>
        <source>名称里不能有“/”“\”或“:”。</source>
        <translation>A name cannot hold “/”, “\” or “:”.</translation>
    </message>
    <message>
        <source>“%1”不能做名称。</source>
        <translation>“%1” cannot be a name.</translation>
    </message>
    <message>
        <source>名称里不能有控制字符。</source>
        <translation>A name cannot hold control characters.</translation>
    </message>
    <message>
        <source>名称太长了。</source>
        <translation>The name is too long.</translation>
    </message>
    <message>
        <source>没有保存。</source>
        <translation>Not saved.</translation>
    </message>
    <message>
        <source>无法保存录音文件 %1：%2</source>
        <translation>Cannot save the recording %1: %2</translation>
    </message>
    <message>
        <source>已保存为 %1</source>
        <translation>Saved as %1</translation>
    </message>
    <message>
        <source>正在打开麦克风…</source>
        <translation>Opening the microphone…</translation>
    </message>
    <message>
        <source>正在录音…</source>
        <translation>Recording…</translation>
    </message>
    <message>
        <source>正在录音（%1）…</source>
        <translation>Recording (%1)…</translation>
    </message>
    <message>
        <source>正在试听…</source>
        <translation>Listening…</translation>
    </message>
    <message>
        <source>录好了 %1 秒。可以试听，起个名称后保存。</source>
        <translation>%1 seconds recorded. Listen to it, name it and save it.</translation>
    </message>
    <message>
        <source>这段录音还没有保存。不保存就关闭吗？</source>
        <translation>This recording has not been saved. Close without saving it?</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t Save</translation>
    </message>
</context>
<context>
    <name>announcer::RemoteControl</name>
    <message>
        <source>设置没有保存：%1 不能写入。</source>
        <translation>The settings were not saved: %1 cannot be written.</translation>
    </message>
    <message>
        <source>手机遥控没有启用。</source>
        <translation>Phone remote control is off.</translation>
    </message>
    <message>
        <source>正在端口 %1 上等待手机连接。</source>
        <translation>Waiting for phones on port %1.</translation>
    </message>
    <message>
        <source>端口 %1 已被其它程序占用，请换一个端口。</source>
        <translation>Port %1 is taken by another program; please choose another port.</translation>
    </message>
    <message>
        <source>无法在端口 %1 上启动手机遥控：%2</source>
        <translation>Phone remote control cannot start on port %1: %2</translation>
    </message>
</context>
<context>
    <name>announcer::RemoteDialog</name>
    <message>
        <source>手机遥控</source>
        <translation>Phone Remote</translation>
    </message>
    <message>
        <source>启用（同一网络里的手机可以播放语音、朗读文字和全部停止）</source>
        <translation>On (phones on the same network can play clips, speak text and stop all)</translation>
    </message>
    <message>
        <source>更换密钥</source>
        <translation>New Key</translation>
    </message>
    <message>
        <source>换一个新密钥：已经打开遥控页的手机都要重新扫描二维码。</source>
        <translation>Make a new key: phones that have the remote page open must scan the QR code again.</translation>
    </message>
    <message>
        <source>用手机扫描二维码打开遥控页。二维码里有密钥，只给信得过的人扫描；更换密钥后，已经打开的手机需要重新扫描。</source>
        <translation>Scan the QR code with a phone to open the remote page. The code holds the key: let only people you trust scan it. After a new key, phones that have the page open must scan again.</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>地址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>这台电脑没有可用的网络地址。</source>
        <translation>This computer has no network address to use.</translation>
    </message>
    <message>
        <source>启用后在这里显示二维码。</source>
        <translation>Once on, the QR code shows here.</translation>
    </message>
    <message>
        <source>无法显示二维码：%1</source>
        <translation>Cannot show the QR code: %1</translation>
    </message>
</context>
<context>
    <name>announcer::RemoteKey</name>
    <message>
        <source>无法生成遥控密钥：%1</source>
        <translation>Cannot make a remote key: %1</translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleArchive</name>
    <message>
        <source>无法导入 %1：%2。定时表没有改动。</source>
        <translation>Cannot import %1: %2. The schedule is unchanged.</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>无法读取文件 %1</source>
        <translation>cannot read the file %1</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>无法读取定时文件 %1</source>
        <translation>cannot read the schedule file %1</translation>
    </message>
    <message>
        <source>无法建立临时文件夹</source>
        <translation>cannot make a temporary folder</translation>
    </message>
    <message>
        <source>无法写入文件 %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>无法导出到 %1：%2</source>
        <translation>Cannot export to %1: %2</translation>
    </message>
    <message>
        <source>无法在数据文件夹 %1 中解开它</source>
        <translation>cannot unpack it in the data folder %1</translation>
    </message>
    <message>
        <source>无法导入</source>
        <translation>cannot import</translation>
    </message>
    <message>
        <source>无法打开它（%1）</source>
        <translation>cannot open it (%1)</translation>
    </message>
    <message>
        <source>其中的“%1”不是普通文件（是链接或别的东西）</source>
        <translation>its “%1” is not a plain file (a link or something else)</translation>
    </message>
    <message>
        <source>其中有两个“%1”</source>
        <translation>it holds “%1” twice</translation>
    </message>
    <message>
        <source>其中的路径“%1”会指向数据文件夹以外</source>
        <translation>its path “%1” would lead outside the data folder</translation>
    </message>
    <message>
        <source>无法在数据文件夹中解开“%1”</source>
        <translation>cannot unpack “%1” in the data folder</translation>
    </message>
    <message>
        <source>其中的“%1”太大</source>
        <translation>its “%1” is too large</translation>
    </message>
    <message>
        <source>文件已损坏（%1）</source>
        <translation>the file is damaged (%1)</translation>
    </message>
    <message>
        <source>它不是朔岚播报台导出的定时表</source>
        <translation>it is not a schedule exported by Front-desk Announcer</translation>
    </message>
    <message>
        <source>它由较新版本的朔岚播报台导出，请先升级</source>
        <translation>it was exported by a newer Front-desk Announcer; please upgrade first</translation>
    </message>
    <message>
        <source>其中没有定时表 timer.ini</source>
        <translation>it holds no schedule timer.ini</translation>
    </message>
    <message>
        <source>其中的定时表无法读取</source>
        <translation>its schedule cannot be read</translation>
    </message>
    <message>
        <source>数据文件夹中的“%1”指向数据文件夹以外，导入不会写到那里</source>
        <translation>“%1” in the data folder leads outside it; the import does not write there</translation>
    </message>
    <message>
        <source>数据文件夹中的“%1”不是文件夹</source>
        <translation>“%1” in the data folder is not a folder</translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleListModel</name>
    <message>
        <source>文件不存在，到时不会播放</source>
        <translation>The file is not there; it will not play</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>播报文件</source>
        <translation>Sound file</translation>
    </message>
    <message>
        <source>播放规则</source>
        <translation>Play Rule</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleRule</name>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>（已过）</source>
        <translation> (past)</translation>
    </message>
    <message>
        <source>%1，%2至%3</source>
        <translation>%1, %2 to %3</translation>
    </message>
    <message>
        <source>%1，%2起</source>
        <translation>%1, from %2</translation>
    </message>
    <message>
        <source>%1，至%2</source>
        <translation>%1, until %2</translation>
    </message>
    <message>
        <source>停</source>
        <translation>P</translation>
    </message>
    <message>
        <source>次</source>
        <translation>1</translation>
    </message>
    <message>
        <source>期</source>
        <translation>D</translation>
    </message>
    <message>
        <source>周</source>
        <translation>W</translation>
    </message>
    <message>
        <source>每天</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>%1至%2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>从不</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>，提示音</source>
        <translation>, chime</translation>
    </message>
    <message>
        <source>，%1遍</source>
        <translation>, %1 times</translation>
    </message>
    <message>
        <source>，依次播放</source>
        <translation>, in turn</translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleRuleControls</name>
    <message>
        <source>不限</source>
        <translation>Any</translation>
    </message>
    <message>
        <source>播放规则</source>
        <translation>Play Rule</translation>
    </message>
    <message>
        <source>每周：</source>
        <translation>On:</translation>
    </message>
    <message>
        <source>只在这段日期内播放：</source>
        <translation>Only between these dates:</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>仅一次：</source>
        <translation>Once only:</translation>
    </message>
    <message>
        <source>暂停（保留条目，不播放）</source>
        <translation>Paused (kept, does not play)</translation>
    </message>
    <message>
        <source>先放提示音</source>
        <translation>Chime first</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source> 遍</source>
        <translation>×</translation>
    </message>
    <message>
        <source>播放遍数</source>
        <translation>Times to play</translation>
    </message>
    <message>
        <source>10 遍</source>
        <translation>10×</translation>
    </message>
    <message>
        <source>依次播放（不打断正在播放的）</source>
        <translation>In turn (does not cut what plays)</translation>
    </message>
    <message>
        <source>到时间时若正在播放别的语音，等它播完再播放这一条，而不是打断它。</source>
        <translation>When something else plays at its time, this entry waits for it to end instead of cutting it.</translation>
    </message>
    <message>
        <source>提示音没有打开：在“更多”菜单的“提示音…”里选择提示音文件。</source>
        <translation>The chime is off: choose a chime file in More → Chime….</translation>
    </message>
    <message>
        <source>提示音设置为在每个定时条目前播放。</source>
        <translation>The chime is set to play before every schedule entry.</translation>
    </message>
    <message>
        <source>播放这一条之前先播放提示音。</source>
        <translation>Play the chime before this entry.</translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleTexts</name>
    <message>
        <source>%1月%2日</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>%1年%2月%3日</source>
        <translation>%2/%3/%1</translation>
    </message>
    <message>
        <source>周一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>周二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>周三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>周四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>周五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>周六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>周日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>三</source>
        <translation>We</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Th</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Su</translation>
    </message>
</context>
<context>
    <name>announcer::SharedLibrary</name>
    <message>
        <source>无法打开程序库 %1（%2）</source>
        <translation>Cannot open the library %1 (%2)</translation>
    </message>
    <message>
        <source>程序库 %1 缺少函数 %2</source>
        <translation>The library %1 lacks the function %2</translation>
    </message>
</context>
<context>
    <name>announcer::SoundEngine</name>
    <message>
        <source>系统默认</source>
        <translation>System default</translation>
    </message>
</context>
<context>
    <name>announcer::SoundRecorder</name>
    <message>
        <source>录音或试听还没有结束</source>
        <translation>recording or listening has not ended</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
</context>
<context>
    <name>announcer::SpeechEngine</name>
    <message>
        <source>找不到语音合成引擎（espeak-ng），或无法加载它的语音数据。</source>
        <translation>The speech engine (espeak-ng) is not there, or its voice data cannot be loaded.</translation>
    </message>
    <message>
        <source>语音合成引擎没有语音“%1”。</source>
        <translation>The speech engine has no voice “%1”.</translation>
    </message>
    <message>
        <source>语音合成引擎无法朗读这段文字（错误 %1）。</source>
        <translation>The speech engine cannot speak this text (error %1).</translation>
    </message>
</context>
<context>
    <name>announcer::SpeechRouter</name>
    <message>
        <source>没有可用的语音合成引擎。</source>
        <translation>No speech engine is available.</translation>
    </message>
    <message>
        <source>没有语音“%1”。</source>
        <translation>There is no voice “%1”.</translation>
    </message>
</context>
<context>
    <name>announcer::SpeechTexts</name>
    <message>
        <source>转换可能要花%1秒（≈%2分）钟,转换时请耐心等待！</source>
        <translation>The conversion may take %1 seconds (≈%2 minutes); please wait while it runs!</translation>
    </message>
    <message>
        <source>正在转换</source>
        <translation>Converting</translation>
    </message>
    <message>
        <source>正在把文本转换为声音文件，已转换 %1 / %2 字。</source>
        <translation>Converting the text into a sound file: %1 of %2 characters done.</translation>
    </message>
    <message>
        <source>文本已成功转换为声音文件,并存放在%1</source>
        <translation>The text was converted into a sound file, saved as %1</translation>
    </message>
</context>
<context>
    <name>announcer::TimeText</name>
    <message>
        <source>“%1”不是有效的时间</source>
        <translation>“%1” is not a valid time</translation>
    </message>
</context>
<context>
    <name>announcer::VoiceListView</name>
    <message>
        <source>筛选：%1</source>
        <translation>Filter: %1</translation>
    </message>
    <message>
        <source>（没有找到）</source>
        <translation> (nothing found)</translation>
    </message>
    <message>
        <source>  Esc 清除</source>
        <translation>  Esc clears</translation>
    </message>
    <message>
        <source>正在播放</source>
        <translation>Playing</translation>
    </message>
</context>
<context>
    <name>announcer::WaveFileWriter</name>
    <message>
        <source>无法创建文件“%1”：%2</source>
        <translation>Cannot create the file “%1”: %2</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>无法转换文件“%1”的采样率：%2</source>
        <translation>Cannot convert the sample rate of the file “%1”: %2</translation>
    </message>
    <message>
        <source>无法写入文件“%1”：%2</source>
        <translation>Cannot write the file “%1”: %2</translation>
    </message>
    <message>
        <source>无法转换采样率 %1：%2</source>
        <translation>Cannot convert the sample rate %1: %2</translation>
    </message>
</context>
</TS>
