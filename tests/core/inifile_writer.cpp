// SPDX-License-Identifier: GPL-3.0-or-later
// Helper process for the INI file tests: writes to one file from outside the
// test process, so the test can kill it mid-write or run two at once.
//   inifile_writer count <file>                  counts "counter"/"value" up forever
//   inifile_writer add <file> <prefix> <count>   adds keys <prefix>0.. to section "keys"
//   inifile_writer addunique <file> <key> <prefix> <count>
//                       adds values <prefix>0.. to section "keys", each under
//                       <key> made unique in the section

#include "inifile.h"

#include <cstdio>
#include <cstring>

using namespace announcer;

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "count") == 0) {
        TIniFile ini(QString::fromLocal8Bit(argv[2]));
        for (;;) {
            const int n = ini.ReadString(u"counter"_qs, u"value"_qs, u"0"_qs).toInt();
            ini.WriteString(u"counter"_qs, u"value"_qs, QString::number(n + 1));
        }
    }
    if (argc == 5 && std::strcmp(argv[1], "add") == 0) {
        TIniFile ini(QString::fromLocal8Bit(argv[2]));
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        const int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i)
            ini.WriteString(u"keys"_qs, prefix + QString::number(i),
                            u"/home/x/voice/欢迎光临.wav"_qs);
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "addunique") == 0) {
        TIniFile ini(QString::fromLocal8Bit(argv[2]));
        const QString key = QString::fromLocal8Bit(argv[3]);
        const QString prefix = QString::fromLocal8Bit(argv[4]);
        const int count = std::atoi(argv[5]);
        for (int i = 0; i < count; ++i)
            (void)ini.addString(u"keys"_qs, key, prefix + QString::number(i));
        return 0;
    }
    std::fprintf(stderr, "usage: inifile_writer count <file> | add <file> <prefix> <count> | "
                         "addunique <file> <key> <prefix> <count>\n");
    return 2;
}
