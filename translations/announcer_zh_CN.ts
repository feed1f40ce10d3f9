<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>ScheduleWidgets</name>
    <message>
        <source>“%1”不是有效的时间：请输入如 22:00 或 22:00:00 的时间</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDateTimePicker</name>
    <message>
        <source>不是有效的时间：请输入如 22:00 或 22:00:00 的时间</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFrmMain</name>
    <message>
        <source>星禾网吧，网吧星禾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>我要提交没收录的语音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加盟最赚钱的网吧增值联盟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>即时播报(双击播报)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浏览选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时时间（精确到秒）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播报语音文件：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>休息日…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>休息日与调休</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出定时表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入定时表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在播报</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自定义语音合成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在这输入想要说的话：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>试听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>英文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用系统录音机人工录音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播报记录…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声音输出…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>休息日与调休…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭窗口时隐藏到托盘</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>朔岚播报台 V1.1.0.1015</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语音合成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时文件没有打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>朔岚播报台定时表 (*.zip)|*.zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时表-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时表已导出到 %1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入会替换现有的 %1 条定时条目（连同播放规则）和 %2 个休息日与调休，换成文件中的 %3 条定时条目和 %4 个休息日与调休。
文件带来的 %5 个语音文件放进数据文件夹，不会覆盖已有的文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>替换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>已导入 %n 条定时条目。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>提示音…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>无法写入文件 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSpFileStream</name>
    <message>
        <source>不支持波形格式类型 %1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不支持文件模式 %1。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语音事件不能写入波形文件。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSpVoice</name>
    <message>
        <source>默认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有安装能说语言 %1 的语音。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWindowsMediaPlayer</name>
    <message>
        <source>播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>静音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::AudioOutputDialog</name>
    <message>
        <source>声音输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播报和语音从这个声音设备播放：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声音设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统默认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>试听(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在选中的设备上播放一小段测试声音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在查找声音设备…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（未连接）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存的声音设备“%1”现在不在，正在使用系统默认设备。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在播放测试声音…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法播放测试声音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>测试声音已播放。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个声音设备没有播放测试声音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ChimeDialog</name>
    <message>
        <source>提示音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在定时播报之前播放提示音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示音文件：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示音文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在每个定时条目之前播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只在勾选了“先放提示音”的条目之前播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示音播完后才播放条目；条目设为播放几遍时，提示音只在第一遍之前播放。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请选择提示音文件，或者不勾选“在定时播报之前播放提示音”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到提示音文件：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ChimeSetting</name>
    <message>
        <source>无法保存设置：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::CommandLine</name>
    <message>
        <source>显示这段帮助并退出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示版本并退出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启动时窗口隐藏在通知区域（托盘）；自动启动项使用它。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把窗口带到前面（从托盘里出来）；没有运行的程序时打开一个。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放语音目录中名为 NAME 的语音（同名时播放列表中的第一个；用“分组/名称”指定分组），或者播放声音文件 NAME。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用语音合成读出 TEXT，和“试听”一样。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--say 的语言：zh（中文，默认）或 en（英文）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>立即停止正在播放的声音和语音合成。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示中文语音将怎样读 TEXT（拼音和声调），然后退出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 %2：缺少 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 只能给一次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一次只能给一个命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--lang 只和 --say 一起使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--play 需要语音的名称或文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--lang 只能是 zh 或 en</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>朔岚播报台：网吧前台的语音播报。
不带选项时打开窗口；同一个数据文件夹的程序已经在运行时，把它的窗口带到前面。
--play、--say、--stop 交给已经运行的程序执行；没有运行的程序时不会启动新的。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用法：announcer [选项]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
选项：
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
退出码：
  0  完成
  1  运行中的程序没有执行：语音目录中没有这个名称、文件不存在、文字太长等（见标准错误）
  2  参数不对
  3  这个数据文件夹没有运行中的程序
  4  运行中的程序没有响应</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::CornerWidget</name>
    <message>
        <source>正在播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止正在播放的声音和语音合成（Esc）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更多</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>剩余 %1:%2:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>剩余 %1:%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::EngineLoader</name>
    <message>
        <source>无法加载语音合成引擎。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有语音合成引擎模块。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::EngineModule</name>
    <message>
        <source>请重新安装朔岚播报台。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法加载模块文件“%1”：缺少它需要的程序库 %2。请安装 %2 所在的软件包。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法加载模块文件“%1”：已安装的程序库中没有它需要的函数 %2，程序库的版本可能不符。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法加载模块文件“%1”（%2）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取模块文件“%1”：%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块文件“%1”不能在本机使用，%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块文件“%1”已损坏：%2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到模块文件 %1（查找过的文件夹：%2）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块文件“%1”缺少入口函数 %2，它可能来自另一个版本。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ErrorGuard</name>
    <message>
        <source>未知错误</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ExceptionDay</name>
    <message>
        <source>%1至%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>休息日（不播放）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按%1播放</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ExceptionDaysDialog</name>
    <message>
        <source>休息日整天不播放任何定时条目；调休日按所选的星期几播放（例如节假日按周日播放）。改动立即生效。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>休息日与调休</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>说明</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第一天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最后一天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>休息日（不播放）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>例如：春节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>说明：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::HotkeyController</name>
    <message>
        <source>全部停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放“%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::HotkeyDialog</name>
    <message>
        <source>快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启用全局快捷键（在其他程序里也能用）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部停止的快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部停止：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语音的快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>要绑定的命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放语音的快捷键：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未应用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已被其他程序占用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能用作全局快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待桌面确认</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>桌面没有接受</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未启用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全局快捷键由 %1 提供。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启用后，按下快捷键时即使其他程序在前面也会执行。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个桌面不提供全局快捷键（例如 Wayland 上没有 XDG 桌面门户的 GlobalShortcuts）。请在桌面的“键盘快捷键”设置里添加自定义快捷键，命令如下（播放语音时把名称换成语音的名称）：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>announcer --stop    announcer --play 名称</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ModuleFileCheck</name>
    <message>
        <source>x86（32 位）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARM（32 位）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>机器类型 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件不完整（%1 字节，应至少有 %2 字节），可能是复制或更新没有完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>架构不符：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有读取权限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件是空的（0 字节），可能是复制或更新没有完成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这不是程序库文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件头已损坏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是 32 位的程序库，本程序是 64 位的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是 64 位的程序库，本程序是 32 位的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序库的字节序与本机不同</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是 %1 的程序库，本机是 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这不是共享库文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序头已损坏</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::MpvEngine</name>
    <message>
        <source>无法创建媒体播放器（libmpv）。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::NextAnnouncement</name>
    <message>
        <source>今天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>明天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>后天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1月%2日 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一条：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下一条：%1天内没有要播放的条目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
今天：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::PlayLogModel</name>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>来源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::PlayLogViewer</name>
    <message numerus="yes">
        <source>&#x3000;%n 条记录未能写入</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>播报记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在读取…</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln 条</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>announcer::PortalGlobalShortcuts</name>
    <message>
        <source>XDG 桌面门户 GlobalShortcuts（版本 %1）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::Program</name>
    <message>
        <source>朔岚播报台没有在数据文件夹 %1 中运行；这个命令只交给运行中的程序，不会启动它。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>朔岚播报台在数据文件夹 %1 中运行，但没有响应。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行中的程序的回答无法理解（它的版本可能不同）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>朔岚播报台已在数据文件夹 %1 中运行，但没有响应。请稍候再打开；如果它一直没有响应，请先结束它。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>朔岚播报台</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用 announcer --help 查看选项。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快捷键…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手机遥控…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::QtDialogs</name>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认另存为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”已存在。
要替换它吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::RecorderDialog</name>
    <message>
        <source>没有找到麦克风：声音服务器或声卡没有录音输入。请接上麦克风，或在系统的声音设置里选择输入设备。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>声音服务器没有响应，无法录音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>麦克风正被其他程序占用，或不能这样录音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>麦克风断开了，录音已停止；已经录下的部分还在。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有声音设备可以播放这段录音。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录音已达到最长 %1 分钟，已自动停止。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录音(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止(&amp;S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>试听(&amp;L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称(&amp;N)：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录音 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存到：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点“录音”开始，说完点“停止”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这段录音还没有保存。重新录音会替换它，要重新录吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新录音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先给录音起个名称。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称里不能有“/”“\”或“:”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”不能做名称。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称里不能有控制字符。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称太长了。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有保存。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存录音文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存为 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在打开麦克风…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在录音…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在录音（%1）…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在试听…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录好了 %1 秒。可以试听，起个名称后保存。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这段录音还没有保存。不保存就关闭吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不保存</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::RemoteControl</name>
    <message>
        <source>设置没有保存：%1 不能写入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手机遥控没有启用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在端口 %1 上等待手机连接。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口 %1 已被其它程序占用，请换一个端口。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法在端口 %1 上启动手机遥控：%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::RemoteDialog</name>
    <message>
        <source>手机遥控</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启用（同一网络里的手机可以播放语音、朗读文字和全部停止）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更换密钥</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>换一个新密钥：已经打开遥控页的手机都要重新扫描二维码。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用手机扫描二维码打开遥控页。二维码里有密钥，只给信得过的人扫描；更换密钥后，已经打开的手机需要重新扫描。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这台电脑没有可用的网络地址。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启用后在这里显示二维码。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法显示二维码：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::RemoteKey</name>
    <message>
        <source>无法生成遥控密钥：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleArchive</name>
    <message>
        <source>无法导入 %1：%2。定时表没有改动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取文件 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取定时文件 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法建立临时文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入文件 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法导出到 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法在数据文件夹 %1 中解开它</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开它（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其中的“%1”不是普通文件（是链接或别的东西）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其中有两个“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其中的路径“%1”会指向数据文件夹以外</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法在数据文件夹中解开“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其中的“%1”太大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件已损坏（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>它不是朔岚播报台导出的定时表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>它由较新版本的朔岚播报台导出，请先升级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其中没有定时表 timer.ini</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>其中的定时表无法读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据文件夹中的“%1”指向数据文件夹以外，导入不会写到那里</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据文件夹中的“%1”不是文件夹</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleListModel</name>
    <message>
        <source>文件不存在，到时不会播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播报文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放规则</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleRule</name>
    <message>
        <source>已暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（已过）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1，%2至%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1，%2起</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1，至%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1至%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从不</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，提示音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，%1遍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，依次播放</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleRuleControls</name>
    <message>
        <source>不限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放规则</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每周：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只在这段日期内播放：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仅一次：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停（保留条目，不播放）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先放提示音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 遍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放遍数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 遍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>依次播放（不打断正在播放的）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>到时间时若正在播放别的语音，等它播完再播放这一条，而不是打断它。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示音没有打开：在“更多”菜单的“提示音…”里选择提示音文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示音设置为在每个定时条目前播放。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>播放这一条之前先播放提示音。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::ScheduleTexts</name>
    <message>
        <source>%1月%2日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1年%2月%3日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周二</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周三</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周四</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周五</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周六</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>周日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>三</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>四</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>五</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>六</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::SharedLibrary</name>
    <message>
        <source>无法打开程序库 %1（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序库 %1 缺少函数 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::SoundEngine</name>
    <message>
        <source>系统默认</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::SoundRecorder</name>
    <message>
        <source>录音或试听还没有结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::SpeechEngine</name>
    <message>
        <source>找不到语音合成引擎（espeak-ng），或无法加载它的语音数据。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语音合成引擎没有语音“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语音合成引擎无法朗读这段文字（错误 %1）。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::SpeechRouter</name>
    <message>
        <source>没有可用的语音合成引擎。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有语音“%1”。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::SpeechTexts</name>
    <message>
        <source>转换可能要花%1秒（≈%2分）钟,转换时请耐心等待！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在转换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在把文本转换为声音文件，已转换 %1 / %2 字。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本已成功转换为声音文件,并存放在%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::TimeText</name>
    <message>
        <source>“%1”不是有效的时间</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::VoiceListView</name>
    <message>
        <source>筛选：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（没有找到）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Esc 清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在播放</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>announcer::WaveFileWriter</name>
    <message>
        <source>无法创建文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法转换文件“%1”的采样率：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入文件“%1”：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法转换采样率 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
