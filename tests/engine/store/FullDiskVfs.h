/*
 * Slips a layer between SQLite and its usual file system that counts page and journal writes and
 * refuses them once a budget is spent. The constructor registers a copy of the default VFS with
 * its own open; that open lets the base VFS open the real file and puts a forwarding method table
 * in front of it. Calls on the file then pass through to the base, with the budget consulted in
 * xWrite. Connections must be opened after construction and closed before destruction, because
 * SQLite keeps pointers into this object.
 */
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace lark::test {

// The default file system of SQLite with a disk that can fill up: once writesLeft reaches 0 every write
// fails as a full disk would. Registered as the default while it lives.
class FullDiskVfs {
public:
    // Shared by all instances and atomic, since a store may write from a thread other than the one
    // that sets the budget.
    static inline std::atomic<long> writesLeft{-1};  // -1: no limit

    FullDiskVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "fulldisk";
        // SQLite allocates szOsFile bytes for each file it opens, so this must cover the wrapper
        // and the base's own file object behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = base_;
        vfs_.xOpen = &FullDiskVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // The budget is static and would otherwise carry over into the next test.
        writesLeft = -1;
    }
    // The registered pointer is the address of vfs_, which a copy would not share.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

private:
    // Header of one open file. The base's file object follows directly in the same allocation,
    // which is why real() is the address just past this struct.
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        File* f = self(file);
        // A null pMethods tells SQLite there is nothing to close if the open fails below.
        std::memset(f, 0, sizeof(File));
        // The base is handed itself, not the wrapper, so it sees its own pAppData instead of the
        // pointer stored there by the constructor.
        int rc = base->xOpen(base, name, f->real(), flags, outFlags);
        if (rc != SQLITE_OK || !f->real()->pMethods) return rc;
        static sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            return m;
        }();
        methods = *f->real()->pMethods;
        // Each forwarder looks up the methods through the file it is given, so it needs no
        // captured state and can be a plain C function pointer.
        methods.xClose = [](sqlite3_file* x) { return self(x)->real()->pMethods->xClose(self(x)->real()); };
        methods.xRead = [](sqlite3_file* x, void* buf, int n, sqlite3_int64 off) {
            return self(x)->real()->pMethods->xRead(self(x)->real(), buf, n, off);
        };
        methods.xWrite = [](sqlite3_file* x, const void* buf, int n, sqlite3_int64 off) {
            long left = writesLeft.load();
            // A refused write never reaches the base. With a budget of 1, the first write passes
            // and lowers it to 0, and the second returns SQLITE_FULL; a budget of -1 is neither
            // tested nor lowered.
            if (left == 0) return SQLITE_FULL;
            if (left > 0) writesLeft = left - 1;
            return self(x)->real()->pMethods->xWrite(self(x)->real(), buf, n, off);
        };
        methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
            return self(x)->real()->pMethods->xTruncate(self(x)->real(), size);
        };
        methods.xSync = [](sqlite3_file* x, int fl) {
            return self(x)->real()->pMethods->xSync(self(x)->real(), fl);
        };
        methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
            return self(x)->real()->pMethods->xFileSize(self(x)->real(), size);
        };
        methods.xLock = [](sqlite3_file* x, int l) {
            return self(x)->real()->pMethods->xLock(self(x)->real(), l);
        };
        methods.xUnlock = [](sqlite3_file* x, int l) {
            return self(x)->real()->pMethods->xUnlock(self(x)->real(), l);
        };
        methods.xCheckReservedLock = [](sqlite3_file* x, int* out) {
            return self(x)->real()->pMethods->xCheckReservedLock(self(x)->real(), out);
        };
        methods.xFileControl = [](sqlite3_file* x, int op, void* arg) {
            return self(x)->real()->pMethods->xFileControl(self(x)->real(), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* x) {
            return self(x)->real()->pMethods->xSectorSize(self(x)->real());
        };
        methods.xDeviceCharacteristics = [](sqlite3_file* x) {
            return self(x)->real()->pMethods->xDeviceCharacteristics(self(x)->real());
        };
        methods.xShmMap = [](sqlite3_file* x, int pg, int sz, int ext, void volatile** out) {
            return self(x)->real()->pMethods->xShmMap(self(x)->real(), pg, sz, ext, out);
        };
        methods.xShmLock = [](sqlite3_file* x, int off, int n, int fl) {
            return self(x)->real()->pMethods->xShmLock(self(x)->real(), off, n, fl);
        };
        methods.xShmBarrier = [](sqlite3_file* x) {
            self(x)->real()->pMethods->xShmBarrier(self(x)->real());
        };
        methods.xShmUnmap = [](sqlite3_file* x, int del) {
            return self(x)->real()->pMethods->xShmUnmap(self(x)->real(), del);
        };
        methods.xFetch = [](sqlite3_file* x, sqlite3_int64 off, int n, void** out) {
            return self(x)->real()->pMethods->xFetch(self(x)->real(), off, n, out);
        };
        methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 off, void* p) {
            return self(x)->real()->pMethods->xUnfetch(self(x)->real(), off, p);
        };
        f->base.pMethods = &methods;
        return SQLITE_OK;
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
};

}  // namespace lark::test
