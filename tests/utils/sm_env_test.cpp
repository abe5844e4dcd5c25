#include "utils/sm_env.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace {

std::wstring ModuleDir() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L'\\'));
}

TEST(SmEnv, ExeDirIsTheExecutablesFolderWithoutTrailingBackslash) {
    const std::wstring dir = sm::ExeDir();
    EXPECT_EQ(dir, ModuleDir());
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), L'\\');
}

TEST(SmEnv, LogDirIsCreatedWhenMissing) {
    const std::wstring log = ModuleDir() + L"\\log";
    ASSERT_TRUE(sm_test::RemoveTree(log));
    EXPECT_EQ(sm::LogDir(), log);
    const DWORD attributes = GetFileAttributesW(log.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(sm::LogDir(), log) << "an existing folder is returned as it is";
}

TEST(SmEnv, PlainFileNamedLogCountsAsTheFolder) {
    const std::wstring log = ModuleDir() + L"\\log";
    ASSERT_TRUE(sm_test::RemoveTree(log));
    ASSERT_TRUE(sm_test::WriteFileBytes(log, "not a folder"));
    EXPECT_EQ(sm::LogDir(), log);
    EXPECT_FALSE(GetFileAttributesW(log.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(sm_test::ReadFileBytes(log), "not a folder");
    ASSERT_TRUE(sm_test::RemoveTree(log));
}

}  // namespace
