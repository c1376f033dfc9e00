#pragma once

namespace storage_test {

// SQLite's ordinary file layer with a switch that makes it act as a full disk: every write
// fails with SQLITE_FULL and the shared-memory index beside a WAL store cannot grow (as the
// one-byte writes that grow it fail with no free block). Reads, locks and everything else are
// the real ones. While alive it is SQLite's default, so the product's own open goes through it.
class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void SetFull(bool full);
};

}  // namespace storage_test
