// No private key may ever be committed: tests and the stand-in make theirs at run time.
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Looks only at the last part of the path, so these names are skipped at every depth. The rfind
// with position 0 is a prefix test: "build-debug" matches, "rebuild-x" does not.
bool Skipped(const fs::path& path) {
    const std::string name = path.filename().string();
    return name == ".git" || name == ".cache" || name == "build" || name.rfind("build-", 0) == 0;
}

bool IsPkcs12(const std::string& bytes) {
    // A DER container starts with the sequence tag 0x30, so most files are ruled out here without
    // calling the parser.
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0x30) return false;
    const auto* cursor = reinterpret_cast<const unsigned char*>(bytes.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &cursor, static_cast<long>(bytes.size()));
    // A failed parse leaves entries in OpenSSL's error queue of this thread; they are cleared so
    // that later calls do not report them.
    ERR_clear_error();
    PKCS12_free(p12);
    return p12 != nullptr;
}

// Files of the source tree that hold a private key: PKCS#12 containers (by name or by
// content) and PEM private keys of any kind.
std::vector<std::string> KeysIn(const fs::path& root) {
    // Pieced together so that this file does not hold the marker itself.
    const std::string pemMarker = std::string("PRIVATE") + " KEY-----";
    std::vector<std::string> found;
    // Folders still to visit are kept in a list instead of recursing.
    std::vector<fs::path> folders{root};
    while (!folders.empty()) {
        const fs::path folder = folders.back();
        folders.pop_back();
        // With an error code, a folder that cannot be opened gives an empty loop instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (Skipped(entry.path())) continue;
            // Tested before is_directory, which follows links. Otherwise a link could lead the
            // walk out of the tree or round in a circle.
            if (entry.is_symlink(ec)) continue;
            if (entry.is_directory(ec)) {
                folders.push_back(entry.path());
                continue;
            }
            // 4u << 20 is 4194304 bytes; larger files are not read.
            if (!entry.is_regular_file(ec) || entry.file_size(ec) > (4u << 20)) continue;
            const std::string extension = entry.path().extension().string();
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (extension == ".p12" || extension == ".pfx" || entry.path().filename() == "key.bytes" ||
                bytes.find(pemMarker) != std::string::npos || IsPkcs12(bytes))
                found.push_back(entry.path().lexically_relative(root).string());
        }
    }
    return found;
}

TEST(TreeHoldsNoKeys, NoPkcs12OrPemPrivateKeyInTheSourceTree) {
    // From another folder the search would cover the wrong tree and could pass without having
    // looked at the sources.
    ASSERT_TRUE(fs::is_directory("engine")) << "not run from the top of the tree";
    const auto found = KeysIn(".");
    EXPECT_TRUE(found.empty()) << "private keys in the tree: " << ::testing::PrintToString(found);
}

TEST(TreeHoldsNoKeys, TheCheckFindsAPlantedKey) {
    const fs::path root = fs::temp_directory_path() / ("kordavin-keycheck-" + std::to_string(::getpid()));
    fs::create_directories(root / "content" / "AuthParams");
    // The content is no key, so this file can only be found by its name. The temporary stream
    // closes at the end of the statement, before the search reads the file.
    std::ofstream(root / "content" / "AuthParams" / "key.bytes") << "x";
    std::ofstream(root / "notes.txt") << "-----BEGIN RSA PRIVATE"
                                      << " KEY-----\nabc\n";
    std::ofstream(root / "clean.txt") << "BEGIN PUBLIC KEY";
    const auto found = KeysIn(root);
    // Removed before the check, so a failure leaves no folder behind.
    fs::remove_all(root);
    // Two of the three files count: key.bytes by name and notes.txt by its marker. The public key
    // text must not match.
    EXPECT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
}

}  // namespace
