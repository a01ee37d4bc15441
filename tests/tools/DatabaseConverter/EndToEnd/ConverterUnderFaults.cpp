// The hook of the converter's test build: the fault-injection VFS, armed from the environment.
//   QUORIN_FAULT_AT=n          fail the n-th read, write, sync, truncate or delete (0: only count)
//   QUORIN_FAULT_KIND=io|full  an I/O error or "disk full"
//   QUORIN_FAULT_LASTING=1     fail every call after the n-th too
// At exit it prints the number of calls to standard error as "fault calls: <n>".

#include "FaultInjectionVfs.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

using quorin::tests::FaultInjectionVfs;

void prepareTestBuild()
{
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
