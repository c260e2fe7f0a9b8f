/*
 * Pins what ReadFileBounded reports for each kind of path: a status, the bytes and a phrase saying
 * why it failed. The tests build real files, folders and pipes in a temporary folder and read them
 * back. Read errors are provoked in two ways, by a hook set with SetReadFault and by taking away
 * the file's permissions. The hook outlives the call that sets it, so it has to be cleared again.
 */
#include "engine/core/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/io/file_util.h"
#include "engine/io/temp_folder.h"

namespace {

using engine::FileRead;
using Status = engine::FileRead::Status;

TEST(ReadFileBounded, TellsTheFailuresApart) {
    testutil::TempFolder folder;
    const auto at = [&](const char* name) { return folder.path() / name; };
    // Ten and eleven bytes sit on either side of the cap of 10 used below: a file of exactly the
    // cap is still read whole.
    ASSERT_TRUE(engine::WriteFileAtomic(at("ten"), "0123456789"));
    ASSERT_TRUE(engine::WriteFileAtomic(at("eleven"), "0123456789a"));
    ASSERT_TRUE(engine::WriteFileAtomic(at("empty"), ""));
    std::filesystem::create_directory(at("folder"));
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);

    // A failed read is expected to carry no bytes, not even the part below the cap. A path that
    // runs through a regular file, as in ten/below, counts as missing just like an absent name.
    const struct {
        std::filesystem::path path;
        Status status;
        std::string bytes;
        const char* why;
    } cases[] = {
        {at("ten"), Status::Ok, "0123456789", ""},
        {at("empty"), Status::Ok, "", ""},
        {at("eleven"), Status::TooLarge, "", "is larger than 10 bytes"},
        {at("absent"), Status::Missing, "", "is missing"},
        {at("ten") / "below", Status::Missing, "", "is missing"},
        {at("folder"), Status::IsFolder, "", "is a folder"},
        // Endless and unsized files stop at the cap instead of filling the memory.
        {"/dev/zero", Status::TooLarge, "", "is larger than 10 bytes"},
        // A pipe nobody writes to reads as empty instead of hanging.
        {at("pipe"), Status::Ok, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FileRead r = engine::ReadFileBounded(c.path, 10);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(r.why, c.why);
    }
    EXPECT_EQ(engine::ReadFileBounded(at("eleven")).bytes, "0123456789a");  // the default cap
}

TEST(ReadFileBounded, InjectedFaultFailsReadsOfFilesThatExist) {
    testutil::TempFolder folder;
    const auto file = folder.path() / "prefs.json";
    ASSERT_TRUE(engine::WriteFileAtomic(file, "{}"));
    // The hook returns the errno to fail with, or 0 to let the read go on. It holds a reference to
    // the local file path, so it must not stay installed after this test.
    engine::SetReadFault([&](const std::filesystem::path& p) { return p == file ? EIO : 0; });
    const FileRead failed = engine::ReadFileBounded(file);
    const FileRead missing = engine::ReadFileBounded(folder.path() / "absent");
    // Cleared before the first check, so the last read below goes through to the real file.
    engine::SetReadFault(nullptr);
    EXPECT_EQ(failed.status, Status::Unreadable);
    EXPECT_EQ(failed.why, std::string("cannot be read: ") + std::strerror(EIO));
    EXPECT_EQ(missing.status, Status::Missing);
    EXPECT_TRUE(engine::ReadFileBounded(file).ok());
}

TEST(ReadFileBounded, PermissionDeniedIsUnreadable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
    testutil::TempFolder folder;
    const auto file = folder.path() / "secret";
    ASSERT_TRUE(engine::WriteFileAtomic(file, "x"));
    // Mode 0 denies even the owner, while deleting the file later depends on the folder's
    // permissions only.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    const FileRead r = engine::ReadFileBounded(file);
    EXPECT_EQ(r.status, Status::Unreadable);
    EXPECT_EQ(r.why, std::string("cannot be read: ") + std::strerror(EACCES));
}

}  // namespace
