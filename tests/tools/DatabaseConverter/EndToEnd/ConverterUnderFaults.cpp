// The hook of the converter's test build: the fault-injection VFS, armed from the environment.
//   QUORIN_FAULT_AT=n          fail the n-th read, write, sync, truncate or delete (0: only count)
//   QUORIN_FAULT_KIND=io|full  an I/O error or "disk full"
//   QUORIN_FAULT_LASTING=1     fail every call after the n-th too
// At exit it prints the number of calls to standard error as "fault calls: <n>".
//   QUORIN_PENDING_BYTE=n      SQLite's lock bytes at offset n instead of 1 GiB, so that a small
//                              file shows what a file past 1 GiB does

#include "FaultInjectionVfs.h"

#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

using quorin::tests::FaultInjectionVfs;

void prepareTestBuild()
{
    if (qEnvironmentVariableIsSet("QUORIN_PENDING_BYTE"))
        sqlite3_test_control(SQLITE_TESTCTRL_PENDING_BYTE, qEnvironmentVariable("QUORIN_PENDING_BYTE").toUInt());
    if (!qEnvironmentVariableIsSet("QUORIN_FAULT_AT"))
        return;
    FaultInjectionVfs::install();
    FaultInjectionVfs::arm(FaultInjectionVfs::ALL, qEnvironmentVariableIntValue("QUORIN_FAULT_AT"),
                           qEnvironmentVariable("QUORIN_FAULT_KIND") == QLatin1String("full")
                               ? FaultInjectionVfs::Fault::DISK_FULL
                               : FaultInjectionVfs::Fault::IO_ERROR,
                           qEnvironmentVariableIntValue("QUORIN_FAULT_LASTING") != 0);
    std::atexit([] { std::fprintf(stderr, "fault calls: %d\n", FaultInjectionVfs::calls()); });
}
