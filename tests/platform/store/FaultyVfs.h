#pragma once
// A SQLite file layer for the tests that passes everything to the real one but can fail one kind
// of operation the way a full disk, a read-only mount, a lock held by another process or a failing
// drive would. While a FaultyVfs is alive it is SQLite's default, so the store under test uses it.

#include <sqlite3.h>

#include <cstring>

namespace ironlap::test {

enum class Fault {
    DiskFull,      ///< every write fails with SQLITE_FULL
    NoLogIndex,    ///< the log's shared-memory index can't be made (SQLITE_IOERR_SHMSIZE), as on a full disk
    ReadOnly,      ///< files open read-only, as on a read-only mount or without write permission
    Locked,        ///< every lock is refused (SQLITE_BUSY), as when another process holds the file
    ReadErrors,    ///< every read fails (SQLITE_IOERR_READ), as on a failing drive
    NoPermission,  ///< the settings file can't be opened at all (SQLITE_CANTOPEN)
};

class FaultyVfs {
public:
    explicit FaultyVfs(Fault fault) {
        current() = this;
        fault_ = fault;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "ironlap-faulty";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &FaultyVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs_);
        current() = nullptr;
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static FaultyVfs*& current() {
        static FaultyVfs* vfs = nullptr;
        return vfs;
    }
    static Fault fault() { return current()->fault_; }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& self = *current();
        File* ours = reinterpret_cast<File*>(file);
        ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
        ours->base.pMethods = nullptr;
        const bool mainFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        if (fault() == Fault::NoPermission && mainFile) return SQLITE_CANTOPEN;
        if (fault() == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self.real_->xOpen(self.real_, name, ours->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        self.methods_ = *ours->real->pMethods;
        self.methods_.xClose = [](sqlite3_file* f) {
            const int result = real(f)->pMethods->xClose(real(f));
            return result;
        };
        self.methods_.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            if (fault() == Fault::ReadErrors) return SQLITE_IOERR_READ;
            return real(f)->pMethods->xRead(real(f), data, amount, offset);
        };
        self.methods_.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            if (fault() == Fault::DiskFull) return SQLITE_FULL;
            return real(f)->pMethods->xWrite(real(f), data, amount, offset);
        };
        self.methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        self.methods_.xSync = [](sqlite3_file* f, int syncFlags) {
            return real(f)->pMethods->xSync(real(f), syncFlags);
        };
        self.methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        self.methods_.xLock = [](sqlite3_file* f, int level) {
            if (fault() == Fault::Locked) return SQLITE_BUSY;
            return real(f)->pMethods->xLock(real(f), level);
        };
        self.methods_.xUnlock = [](sqlite3_file* f, int level) {
            return real(f)->pMethods->xUnlock(real(f), level);
        };
        self.methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        self.methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        self.methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        self.methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        if (self.methods_.iVersion >= 2) {
            self.methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                if (fault() == Fault::NoLogIndex) return SQLITE_IOERR_SHMSIZE;
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
            };
            self.methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) {
                if (fault() == Fault::Locked) return SQLITE_BUSY;
                return real(f)->pMethods->xShmLock(real(f), offset, n, lockFlags);
            };
            self.methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            self.methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
            };
        }
        if (self.methods_.iVersion >= 3) {
            self.methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                if (fault() == Fault::ReadErrors) {
                    *out = nullptr;  // no memory map: reads go through xRead, which fails
                    return SQLITE_OK;
                }
                return real(f)->pMethods->xFetch(real(f), offset, amount, out);
            };
            self.methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return real(f)->pMethods->xUnfetch(real(f), offset, page);
            };
        }
        ours->base.pMethods = &self.methods_;
        if (fault() == Fault::ReadOnly && outFlags)
            *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
        return SQLITE_OK;
    }

    Fault fault_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace ironlap::test
