#pragma once

#include <sqlite3.h>

#include <cstring>

namespace lark::test {

// The default file system of SQLite without shared memory, as on file systems that cannot map it: WAL is
// not available and the save falls back to the rollback journal. Registered as the default while it lives.
class NoWalVfs {
public:
    NoWalVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "nowal";
        vfs_.pAppData = base_;
        vfs_.xOpen = &NoWalVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~NoWalVfs() { sqlite3_vfs_unregister(&vfs_); }
    NoWalVfs(const NoWalVfs&) = delete;
    NoWalVfs& operator=(const NoWalVfs&) = delete;

private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        int rc = base->xOpen(base, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        // The file's own methods up to version 1: no shared-memory calls, so no WAL. Kept per kind of
        // methods: the database and its journal may not share them.
        struct Copy {
            const sqlite3_io_methods* of = nullptr;
            sqlite3_io_methods methods{};
        };
        static Copy copies[8];
        Copy* slot = nullptr;
        for (Copy& c : copies)
            if (c.of == file->pMethods || !c.of) {
                slot = &c;
                break;
            }
        if (!slot) return SQLITE_OK;
        if (!slot->of) {
            slot->of = file->pMethods;
            std::memcpy(&slot->methods, file->pMethods, sizeof slot->methods);
            slot->methods.iVersion = 1;
        }
        file->pMethods = &slot->methods;
        return SQLITE_OK;
    }

    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
};

}  // namespace lark::test
