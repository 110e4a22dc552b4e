// The version record Windows shows in Kandrel.dll's file properties: product,
// vendor and the project's version (KANDREL_EXPECTED_*, from the build), read
// the way Explorer reads them.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/TestPaths.h"
#include "host/Utf8Path.h"

namespace kandrel::test {
namespace {

// Reads one string from the string table at this fixed language and code page, and returns an
// empty string when the value is missing or has no length. The length counts the terminating null,
// which is why one unit is dropped.
std::wstring Text(const std::vector<unsigned char>& Record, const wchar_t* Name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + Name;
    if (!VerQueryValueW(Record.data(), path.c_str(), &value, &length) || length == 0) return L"";
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(VersionRecord, NamesTheProductTheVendorAndTheProjectVersion) {
    // The plug-in file is expected beside the test program, under the name the build passes in.
    const std::wstring file = host::PathFromUtf8(host::PluginPathBesideProgram(KANDREL_PLUGIN_FILE)).wstring();
    DWORD ignored = 0;
    // A size of zero means the file has no version resource at all.
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version record in the plug-in";
    std::vector<unsigned char> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, record.data()));
    EXPECT_EQ(Text(record, L"ProductName"), L"Kandrel");
    EXPECT_EQ(Text(record, L"CompanyName"), L"Ostrik88");
    EXPECT_EQ(Text(record, L"OriginalFilename"), L"Kandrel.dll");
    EXPECT_EQ(Text(record, L"ProductVersion"), KANDREL_EXPECTED_VERSION);
    EXPECT_EQ(Text(record, L"FileVersion"), KANDREL_EXPECTED_VERSION);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path "\\" gives the fixed-size block, whose signature Windows defines, rather than
    // a string.
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD holds two 16-bit parts: version 1.2.3 gives MS 0x00010002, whose HIWORD is 1 and
    // LOWORD is 2, and an LS value whose HIWORD is 3.
    EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), KANDREL_EXPECTED_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwProductVersionMS), KANDREL_EXPECTED_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwProductVersionLS), KANDREL_EXPECTED_PATCH);
}

}  // namespace
}  // namespace kandrel::test
