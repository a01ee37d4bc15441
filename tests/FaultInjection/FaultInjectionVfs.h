#pragma once

// A test VFS: a thin shim over SQLite's default VFS, below SQLCipher's codec, that fails the n-th
// read, write, sync, truncate or delete with an I/O error or "disk full", once or from then on.
// Installed as the default VFS, so every connection the driver opens goes through it.

namespace quorin::tests {

class FaultInjectionVfs
{
public:
    enum Operation {
        READ = 1,
        WRITE = 2,
        SYNC = 4,
        TRUNCATE = 8,
        DELETE = 16,
        ALL = READ | WRITE | SYNC | TRUNCATE | DELETE,
    };
    enum class Fault { IO_ERROR, DISK_FULL };

    // Registers the shim once, as the default VFS; later calls do nothing.
    static void install();
    // From now on counts the calls of the given operations; the n-th (from 1) fails with `fault`,
    // and with `lasting` every one after it as well. n = 0 only counts.
    static void arm(int operations, int n, Fault fault, bool lasting);
    // Stops failing and counting.
    static void disarm();
    // Calls of the armed operations since arm().
    static int calls();
    // Whether a call has been failed since arm().
    static bool fired();
};

} // namespace quorin::tests
