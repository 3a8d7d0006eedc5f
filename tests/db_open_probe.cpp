// Opens the database manager in the current directory and prints its state, so the core
// tests can open files as another (unprivileged) user or from a second process.
// Usage: db_open_probe [hold]   with "hold" it keeps the database open until stdin has a line.
#include "AerokickDB.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool hold = argc > 1 && std::strcmp(argv[1], "hold") == 0;
    {
        TAerokickDBManager db;
        std::printf("HasConnection=%d DatabaseCorrupt=%d\n", db.HasConnection() ? 1 : 0,
                    db.DatabaseCorrupt() ? 1 : 0);
        std::fflush(stdout);
        if (hold) {
            std::string line;
            std::getline(std::cin, line);
        }
    }
    return 0;
}
