/*
 * Wraps the default SQLite file system so that a test can make the disk seem full and see which
 * threads sync the log. The constructor registers a copy of the real VFS as the default, and open
 * then puts a wrapper in front of each real file. SQLite calls the wrapper's method table, which
 * forwards to the real file; only writes, log syncs and index mappings do something of their own
 * first. They reach the shared flag, counter and sync list through the wrapper's owner pointer, so
 * connections must be closed before the object goes.
 */
#include "FullDiskVfs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Our file wraps the real one, which follows it in the same allocation.
struct File {
  // Must stay first: SQLite holds a pointer to this member, and the casts back to File rely on
  // both having the same address.
  sqlite3_file base;
  FullDiskVfs* owner;
  bool isLog;
  const char* name;  // SQLite keeps a database's name until it closes it
};

// Adding 1 to a File pointer skips the whole wrapper: with a File of 32 bytes, the real file
// starts at byte 32.
sqlite3_file* real(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(file) + 1);
}

int close(sqlite3_file* f) {
  return real(f)->pMethods->xClose(real(f));
}
int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
  return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return real(f)->pMethods->xFileSize(real(f), size);
}
int lock(sqlite3_file* f, int level) {
  return real(f)->pMethods->xLock(real(f), level);
}
int unlock(sqlite3_file* f, int level) {
  return real(f)->pMethods->xUnlock(real(f), level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
  return real(f)->pMethods->xSectorSize(real(f));
}
int deviceCharacteristics(sqlite3_file* f) {
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
  real(f)->pMethods->xShmBarrier(real(f));
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
  return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

}  // namespace

FullDiskVfs::FullDiskVfs() : real_(sqlite3_vfs_find(nullptr)) {
  if (!real_) std::abort();
  vfs_ = *real_;
  vfs_.zName = "full-disk";
  // SQLite allocates this many bytes per file, so it must cover the wrapper and the real file
  // behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.pAppData = this;
  vfs_.xOpen = &FullDiskVfs::open;
  vfs_.xGetLastError = &FullDiskVfs::lastError;
  vfs_.pNext = nullptr;
  sqlite3_vfs_register(&vfs_, 1);
}

// Registering the real VFS again is allowed and makes it the default once more.
FullDiskVfs::~FullDiskVfs() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
}

int FullDiskVfs::write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  FullDiskVfs* owner = reinterpret_cast<File*>(file)->owner;
  // Checked before forwarding, so a refused write leaves no partial data in the file.
  if (owner->full_) {
    ++owner->refused_;
    return SQLITE_FULL;
  }
  return real(file)->pMethods->xWrite(real(file), data, amount, offset);
}

int FullDiskVfs::sync(sqlite3_file* file, int flags) {
  const auto* wrapper = reinterpret_cast<File*>(file);
  // The thread is noted before the real sync runs, so a failing sync counts too. The mutex is
  // released before that slower call.
  if (wrapper->isLog) {
    const std::lock_guard lock(wrapper->owner->syncsMutex_);
    wrapper->owner->logSyncs_.push_back(std::this_thread::get_id());
  }
  return real(file)->pMethods->xSync(real(file), flags);
}

int FullDiskVfs::shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  const auto* wrapper = reinterpret_cast<File*>(file);
  FullDiskVfs* owner = wrapper->owner;
  if (extend && owner->full_ && wrapper->name) {
    // Growing the index takes space the disk no longer has.
    struct stat index {};
    const std::string name = std::string(wrapper->name) + "-shm";
    // Regions count from 0: region 1 of 32768 bytes needs a file of 65536. An index already that
    // long can still be mapped while full; a missing one counts as needing to grow.
    const sqlite3_int64 needed = static_cast<sqlite3_int64>(region + 1) * size;
    if (::stat(name.c_str(), &index) != 0 || index.st_size < needed) {
      // Refused index growth shares the counter with refused writes.
      ++owner->refused_;
      *out = nullptr;
      errno = ENOSPC;
      return SQLITE_IOERR_SHMSIZE;
    }
  }
  return real(file)->pMethods->xShmMap(real(file), region, size, extend, out);
}

int FullDiskVfs::lastError(sqlite3_vfs* vfs, int size, char* text) {
  auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
  if (self->full_) return ENOSPC;
  return self->real_->xGetLastError(self->real_, size, text);
}

int FullDiskVfs::logSyncsBy(std::thread::id thread) const {
  const std::lock_guard lock(syncsMutex_);
  int syncs = 0;
  for (const std::thread::id by : logSyncs_) syncs += by == thread ? 1 : 0;
  return syncs;
}

int FullDiskVfs::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                      int* outFlags) {
  // Static because SQLite keeps the pointer while the file is open. Version 3 announces the
  // shared-memory and fetch methods.
  static const sqlite3_io_methods methods = {3,
                                             &close,
                                             &read,
                                             &FullDiskVfs::write,
                                             &truncate,
                                             &FullDiskVfs::sync,
                                             &fileSize,
                                             &lock,
                                             &unlock,
                                             &checkReservedLock,
                                             &fileControl,
                                             &sectorSize,
                                             &deviceCharacteristics,
                                             &FullDiskVfs::shmMap,
                                             &shmLock,
                                             &shmBarrier,
                                             &shmUnmap,
                                             &fetch,
                                             &unfetch};
  auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
  auto* wrapper = reinterpret_cast<File*>(file);
  wrapper->owner = self;
  wrapper->isLog = (flags & SQLITE_OPEN_WAL) != 0;
  wrapper->name = (flags & SQLITE_OPEN_MAIN_DB) != 0 ? name : nullptr;
  const int rc = self->real_->xOpen(self->real_, name, real(file), flags, outFlags);
  // SQLite calls xClose even after a failed open if pMethods is set, so the wrapper has a table
  // only when the real file has one to forward to.
  wrapper->base.pMethods = real(file)->pMethods ? &methods : nullptr;
  return rc;
}
