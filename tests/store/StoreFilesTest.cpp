/*
 * Tests the encrypted text store from the bottom up: Base64, the cipher, the repair of UTF-8,
 * whole files and at last the key file. A text is encrypted with AES-256-CBC, turned into one line
 * of Base64 and kept under the identifier plus .data in the persistent folder, and a load goes the
 * same way back. StoreFiles works with the fixed settings of the test fixture; KeyFile drops them,
 * so the store has to create or read store.key. Many tests count log messages, so a test with
 * several rounds clears the log or takes a new world.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "store/AtomicFile.h"
#include "store/Base64.h"
#include "store/DamagedFiles.h"
#include "store/JsonSS.h"
#include "store/StoreCipher.h"
#include "store/StoreKey.h"
#include "store/Utf8.h"
#include "tests/store/StoreComponents.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using Brennock::JsonSS::CipherSettings;
using Brennock::JsonSS::DecodeBase64;
using Brennock::JsonSS::DecryptStoreText;
using Brennock::JsonSS::EncodeBase64;
using Brennock::JsonSS::EncryptStoreText;
using Brennock::JsonSS::JsonSS;
using Testing::ReadFile;
using Testing::StoreTest;
using Testing::WriteFile;

constexpr std::string_view kCorrupted = "Datafile is corrupted!";

// ---- Base64 ------------------------------------------------------------------------------

TEST(Base64, CanonicalTextDecodesAndEncodesBack) {
    // Lengths of 1, 2, 3 and 4 bytes go through each way of padding. The bytes 00 ff 10 are given
    // with their length, since a plain literal would end at the zero, and fb ff yields + and /,
    // the last two characters of the alphabet.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {std::string("\0\xff\x10", 3), "AP8Q"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(EncodeBase64(bytes), text);
        const std::optional<std::string> decoded = DecodeBase64(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(*decoded, bytes) << text;
    }
}

TEST(Base64, MalformedTextIsRefused) {
    // In Zh== the h is 33, binary 100001; its last four bits lie beyond the one byte and must be
    // zero, as in g, which is 32. Accepting both would give one byte two texts.
    const std::vector<std::string> malformed = {
        "Zg=",     // length not a multiple of 4
        "Q===",    // three padding characters
        "Zh==",    // unused bits set: only "Zg==" is the text of that byte
        "Zm9=",    // the same with one padding character
        "=Zg=",    // padding at the start
        "Zg=a",    // padding in the middle
        "Zm 9v",   // white space
        "Zm9v\n",  // a line break
        "Zm9v====",
        "Zm-v",  // outside the alphabet
    };
    for (const std::string& text : malformed) {
        EXPECT_FALSE(DecodeBase64(text)) << text;
    }
    // Eight characters pass the length rule, so it is the zero bytes that have to be refused.
    EXPECT_FALSE(DecodeBase64(std::string_view("Zm9v\0\0\0\0", 8)));
}

// ---- Cipher ------------------------------------------------------------------------------

CipherSettings KnownSettings() {
    // Sixteen characters, half of an AES-256 key, so the reference texts also fix how the rest is
    // filled.
    CipherSettings settings{"0123456789ABCDEF", {}};
    for (std::size_t i = 0; i < 16; ++i) {
        settings.iv[i] = static_cast<std::uint8_t>(i);
    }
    return settings;
}

TEST(StoreCipher, MatchesAes256CbcWithThePasswordZeroFilledToTheKeyLength) {
    // Reference texts from the openssl command line with key "0123456789ABCDEF" + 16 zero
    // bytes and initialization vector 00 01 .. 0f.
    EXPECT_EQ(EncryptStoreText("", KnownSettings()), "tUa0xglFh6XPW0ZsWQlNPQ==");
    EXPECT_EQ(
        EncryptStoreText(R"(Vitrok.Settings:|{"Vibration":"True","Music":"False"}|)",
                         KnownSettings()),
        "2tvmd7tes1kcg1YU9NFIZEW+rJV2MHvxBNcWO6LDuKmrFLP1jYj1UXOUVBcsDjEks5mBgQVwpUzNfAYkWP6XKA==");
}

TEST(StoreCipher, FileLengthFollowsTheTextLengthAndTheSameSettingsGiveTheSameFile) {
    // The lengths lie on both sides of the 16-byte block edge, where the file grows by a whole
    // block.
    for (const std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 1000u}) {
        const std::string text(n, 'x');
        const std::string file = EncryptStoreText(text, Testing::TestSettings());
        // Padding adds 1 to 16 bytes, so a full block gets another one: 15 gives 16 bytes and 24
        // characters, 16 gives 32 bytes and 44 characters.
        const std::size_t cipherBytes = 16 * (n / 16 + 1);
        EXPECT_EQ(file.size(), 4 * ((cipherBytes + 2) / 3)) << n;
        // No salt or other random part goes into the file; the vector comes from the settings.
        EXPECT_EQ(file, EncryptStoreText(text, Testing::TestSettings())) << n;
        EXPECT_EQ(DecryptStoreText(file, Testing::TestSettings()), text) << n;
    }
    EXPECT_EQ(EncryptStoreText("", Testing::TestSettings()).size(), 24u);
    CipherSettings other = Testing::TestSettings();
    other.iv[0] ^= 1;
    EXPECT_NE(EncryptStoreText("abc", other), EncryptStoreText("abc", Testing::TestSettings()));
}

TEST(StoreCipher, KeyIsThePasswordBytesZeroFilledOrCutToThirtyTwo) {
    const EVP_CIPHER* aes = EVP_aes_256_cbc();
    const std::string exact(32, 'k');
    // The length is counted in bytes: the last password is one letter but two bytes, so 30 zeros
    // follow. An empty password gives a key of zeros and no error.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0123456789ABCDEF", "0123456789ABCDEF" + std::string(16, '\0')},
        {exact, exact},
        {exact + "tail", exact},
        {"", std::string(32, '\0')},
        {"\xc3\xa9", "\xc3\xa9" + std::string(30, '\0')},
    };
    for (const auto& [password, key] : cases) {
        const std::vector<unsigned char> bytes = JsonSS::ConvertToKeyBytes(aes, password);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), key) << password;
    }
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(Brennock::JsonSS::RepairUtf8("caf\xc3\xa9 \xf0\x9f\x99\x82"),
              "caf\xc3\xa9 \xf0\x9f\x99\x82");
    // The literal is split because a b directly after \xff would be read as a further hexadecimal
    // digit.
    EXPECT_EQ(Brennock::JsonSS::RepairUtf8("a\xff"
                                           "b"),
              "a\xef\xbf\xbd"
              "b");
    // Each bad byte gets its own replacement character, ef bf bd: two bytes give two here, and the
    // three of the surrogate below give three.
    EXPECT_EQ(Brennock::JsonSS::RepairUtf8("\xc0\xaf"), "\xef\xbf\xbd\xef\xbf\xbd") << "overlong";
    EXPECT_EQ(Brennock::JsonSS::RepairUtf8("\xed\xa0\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd")
        << "surrogate";
    EXPECT_EQ(Brennock::JsonSS::RepairUtf8("\xe2\x82"), "\xef\xbf\xbd\xef\xbf\xbd") << "cut short";
}

// ---- Files through the store ---------------------------------------------------------------

class StoreFiles : public StoreTest {};

TEST_F(StoreFiles, PathIsTheFolderTheIdentifierAndDotData) {
    EXPECT_EQ(JsonSS::FilePath(world, "ldata"), folder.Path() / "ldata.data");
}

TEST_F(StoreFiles, EncryptWritesOneLineThatDecryptReadsBackWithNonAsciiText) {
    const std::string text = "Grüße, 世界 \xf0\x9f\x99\x82";
    JsonSS::Encrypt(world, PathOf("x"), text);
    const std::string file = ReadFile(PathOf("x"));
    // There is no line break at the end either; the file is the Base64 text and nothing more.
    EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(file, EncryptStoreText(text, Testing::TestSettings()));
    EXPECT_EQ(JsonSS::Decrypt(world, PathOf("x")), text);
    EXPECT_EQ(AllErrors(), 0u);
}

// Lists folders as well as files. Sorted, because directory_iterator promises no order.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(StoreFiles, WritingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    // A long text first, so that a file overwritten in place without being cut would keep the tail
    // of the old one.
    JsonSS::Encrypt(world, PathOf("x"), std::string(500, 'a'));
    JsonSS::Encrypt(world, PathOf("x"), "short");
    EXPECT_EQ(JsonSS::Decrypt(world, PathOf("x")), "short");
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"x.data"});
    struct stat info {};
    ASSERT_EQ(stat(PathOf("x").c_str(), &info), 0);
    // 0600 leaves the file to its owner; it is checked after the second write, so the replacement
    // has to have it as well.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(StoreFiles, AFailedWriteThrowsAndLeavesTheOldFileAndNoTemporaryFile) {
    JsonSS::Encrypt(world, PathOf("x"), "old");
    const std::string before = ReadFile(PathOf("x"));
    {
        // 100 characters pad to 112 bytes and 152 characters of Base64, far past the 40 given
        // here. The block ends the limit before the checks below.
        const Testing::FileSizeLimit fullDisk(40);
        EXPECT_THROW(JsonSS::Encrypt(world, PathOf("x"), std::string(100, 'n')), std::system_error);
    }
    EXPECT_EQ(ReadFile(PathOf("x")), before);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"x.data"});
    EXPECT_THROW(JsonSS::Encrypt(world, folder.Path() / "missing" / "x.data", "new"),
                 std::system_error);
}

TEST_F(StoreFiles, TemporaryFilesHaveNamesOfTheirOwnAndLeftoversAreCleared) {
    using Brennock::JsonSS::IsTemporaryFileName;
    // The shape is a name, then .tmp- and six characters. Seven characters, a missing ending or
    // nothing before the dot do not count.
    EXPECT_TRUE(IsTemporaryFileName("ldata.data.tmp-a1B2c3"));
    EXPECT_TRUE(IsTemporaryFileName("store.key.tmp-XXXXXX"));
    EXPECT_FALSE(IsTemporaryFileName("ldata.data.tmp"));
    EXPECT_FALSE(IsTemporaryFileName("ldata.data.tmp-1234567"));
    EXPECT_FALSE(IsTemporaryFileName(".tmp-abcdef"));
    EXPECT_FALSE(IsTemporaryFileName("ldata.data"));

    // Writers killed in the middle of a write leave their temporary files; the next program to
    // hold the folder clears them, and only them.
    WriteFile(folder.Path() / "ldata.data.tmp-Qw3rty", "half a save");
    WriteFile(folder.Path() / "ldata.data.tmp-Asdfgh", "another");
    WriteFile(folder.Path() / "notes.tmp", "the player's own");
    // The word folder has six letters, so this name has the shape of a temporary file; it has to
    // stay because it is a folder.
    std::filesystem::create_directory(folder.Path() / "keep.tmp-folder");
    JsonSS::Encrypt(world, PathOf("ldata"), "saved");
    Brennock::JsonSS::RemoveLeftoverTemporaryFiles(folder.Path());
    EXPECT_EQ(FilesIn(folder.Path()),
              (std::vector<std::string>{"keep.tmp-folder", "ldata.data", "notes.tmp"}));
}

TEST_F(StoreFiles, MissingFileIsTheEmptyTextWithoutAMessage) {
    EXPECT_EQ(JsonSS::Decrypt(world, PathOf("nothing")), "");
    // No entry of any level: a game without a save yet is an ordinary case.
    EXPECT_TRUE(world.GetLog().Entries().empty());
}

// A valid file whose decryption ends in a padding byte of zero: the last byte of the block
// before it is changed by the padding value.
std::string WrongPadding(const std::string& text) {
    // The text needs at least 16 bytes, so that the cipher has a block before the last.
    std::string cipher = *DecodeBase64(EncryptStoreText(text, Testing::TestSettings()));
    const auto padding = static_cast<char>(16 - text.size() % 16);
    // In CBC a flipped bit in one cipher block flips the same bit of the next block's plain text.
    // For the 20-byte text used below the padding is 12: byte 32 - 17 = 15 is changed by 12, and
    // the last plain byte becomes 12 ^ 12 = 0, outside the valid 1 to 16.
    cipher[cipher.size() - 17] ^= padding;
    return EncodeBase64(cipher);
}

std::string RandomBytes(std::size_t count, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so a case cannot pass on one run and fail on
    // the next.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// The one moved-aside copy of the file at `path`; empty when there is none or more than one.
std::filesystem::path OnlyCopyOf(const std::filesystem::path& path) {
    const std::vector<std::filesystem::path> copies = Brennock::JsonSS::DamagedCopies(path);
    return copies.size() == 1 ? copies.front() : std::filesystem::path();
}

TEST_F(StoreFiles, UndecodableFilesAreReportedOnceAndMovedAsideWhole) {
    // 40 characters give 48 bytes and exactly 64 Base64 characters. Cutting four leaves 45 bytes,
    // no whole number of blocks, and cutting to 30 leaves a length that is no multiple of 4.
    const std::string valid = EncryptStoreText(std::string(40, 'v'), Testing::TestSettings());
    CipherSettings other = Testing::TestSettings();
    other.password = "Other0Password99";
    // The cases fail at different steps: reading the Base64, the block length, or the padding
    // after decryption. The random 64 bytes are four whole blocks, so it is left to the padding to
    // give them away.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"not Base64", "this is not Base64 at all!"},
        {"Base64 with a line break inside", valid.substr(0, 8) + "\n" + valid.substr(8)},
        {"Base64 with a space inside", valid.substr(0, 8) + " " + valid.substr(8)},
        {"not a whole number of blocks", EncodeBase64(std::string(15, 'b'))},
        {"wrong padding", WrongPadding("a text of twenty-one")},
        {"other settings", EncryptStoreText("Vitrok.Settings:|{}|", other)},
        {"random bytes", RandomBytes(333, 7)},
        {"random Base64 of whole blocks", EncodeBase64(RandomBytes(64, 8))},
        {"cut short", valid.substr(0, valid.size() - 4)},
        {"cut inside a quad", valid.substr(0, 30)},
    };
    for (const auto& [name, content] : cases) {
        // A new folder and an empty log per case, so that the one copy and the one message belong
        // to this case.
        Testing::TempFolder run;
        world.GetApplication().SetPersistentDataPath(run.Path());
        world.GetLog().Clear();
        const std::filesystem::path path = run.Path() / "bad.data";
        WriteFile(path, content);
        EXPECT_EQ(JsonSS::Decrypt(world, path), "") << name;
        EXPECT_EQ(Errors(kCorrupted), 1u) << name;
        // Moved, not copied: the old path is free and the content, even that of the empty file, is
        // kept under the new name.
        EXPECT_FALSE(std::filesystem::exists(path)) << name;
        const std::filesystem::path copy = OnlyCopyOf(path);
        ASSERT_FALSE(copy.empty()) << name;
        EXPECT_EQ(ReadFile(copy), content) << name;
        EXPECT_EQ(Errors("moved to '" + copy.string() + "'"), 1u) << name << ": the log says where";
    }
}

TEST_F(StoreFiles, WhiteSpaceAroundTheBase64LineIsIgnored) {
    const std::string text = R"(Inventory:|{"a":"4","b":"5"}|)";
    const std::string line = EncryptStoreText(text, Testing::TestSettings());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a line break after", line + "\n"},
        {"a Windows line break after", line + "\r\n"},
        {"spaces, a tab and line breaks around", "  " + line + " \t\n\n"},
        {"a line break before", "\n" + line},
    };
    for (const auto& [name, content] : cases) {
        world.GetLog().Clear();
        WriteFile(PathOf("spaced"), content);
        EXPECT_EQ(JsonSS::Decrypt(world, PathOf("spaced")), text) << name;
        EXPECT_EQ(AllErrors(), 0u) << name;
        EXPECT_EQ(ReadFile(PathOf("spaced")), content) << name << ": a readable file stays";
    }
}

TEST_F(StoreFiles, ASaveOverAFileThatCannotBeReadMovesItAsideFirst) {
    auto& inventory = world.CreateObject("Holder").AddComponent<Testing::Inventory>();
    inventory.a = 8;
    const std::string damaged = "not a store file";
    WriteFile(PathOf("inv"), damaged);
    // Saved before any load looked at it: the save itself finds it unreadable.
    JsonSS::SaveSceneObject("inv", inventory);
    const std::filesystem::path copy = OnlyCopyOf(PathOf("inv"));
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(ReadFile(copy), damaged);
    EXPECT_EQ(Errors("moved to '" + copy.string() + "'"), 1u);
    // Just this object's segment: nothing of the damaged text is carried over.
    EXPECT_EQ(DecryptStoreText(ReadFile(PathOf("inv")), Testing::TestSettings()),
              R"(Inventory:|{"a":"8","b":"0"}|)");

    // A good file is simply replaced.
    world.GetLog().Clear();
    inventory.a = 9;
    JsonSS::SaveSceneObject("inv", inventory);
    EXPECT_EQ(Brennock::JsonSS::DamagedCopies(PathOf("inv")).size(), 1u);
    EXPECT_EQ(AllErrors(), 0u);

    // A file of another object's text is not this object's to replace.
    JsonSS::Encrypt(world, PathOf("inv"), R"(Vitrok.Settings:|{"Music":"True"}|)");
    JsonSS::SaveSceneObject("inv", inventory);
    // The second copy is the settings text, which decrypts well but has no segment named
    // Inventory.
    EXPECT_EQ(Brennock::JsonSS::DamagedCopies(PathOf("inv")).size(), 2u);
    EXPECT_EQ(Errors("without a segment of Inventory"), 1u);
}

// A save that changes nothing leaves the file as it was, the same file on disk; a save that
// changes something replaces it.
TEST_F(StoreFiles, ASaveOfWhatTheFileHoldsAlreadyWritesNothing) {
    auto& inventory = world.CreateObject("Holder").AddComponent<Testing::Inventory>();
    inventory.a = 8;
    JsonSS::SaveSceneObject("inv", inventory);
    // A replacement is a new file with its own inode number, so the number tells whether the file
    // was written again. EXPECT is used because ASSERT cannot leave a function that returns a
    // value.
    const auto inode = [&] {
        struct stat info {};
        EXPECT_EQ(stat(PathOf("inv").c_str(), &info), 0);
        return info.st_ino;
    };
    const auto first = inode();
    JsonSS::SaveSceneObject("inv", inventory);
    EXPECT_EQ(inode(), first);

    inventory.a = 9;
    JsonSS::SaveSceneObject("inv", inventory);
    // The temporary file exists beside the old one before it takes its place, so the two numbers
    // cannot be equal.
    EXPECT_NE(inode(), first);
    EXPECT_EQ(DecryptStoreText(ReadFile(PathOf("inv")), Testing::TestSettings()),
              R"(Inventory:|{"a":"9","b":"0"}|)");
    EXPECT_EQ(AllErrors(), 0u);
}

TEST_F(StoreFiles, AFileThatCanBeNeitherReadNorMovedAsideIsNeverOverwritten) {
    auto& inventory = world.CreateObject("Holder").AddComponent<Testing::Inventory>();
    inventory.a = 3;
    // A name so long that no longer name fits in the folder: the file cannot be moved aside.
    const std::string id(240, 'n');
    WriteFile(PathOf(id), "damaged");
    JsonSS::LoadSceneObject(id, inventory);
    EXPECT_EQ(Errors(kCorrupted), 1u);
    EXPECT_EQ(Errors("nor moved aside"), 1u);
    // The save meets the same unreadable file, cannot keep it and gives up with an exception
    // instead of writing.
    EXPECT_THROW(JsonSS::SaveSceneObject(id, inventory), std::system_error);
    EXPECT_EQ(ReadFile(PathOf(id)), "damaged");
    EXPECT_EQ(inventory.a, 3);
}

TEST_F(StoreFiles, IdentifiersThatAreNotPlainFileNamesAreRefused) {
    Engine::GameObject& object = world.CreateObject("Holder");
    auto& inventory = object.AddComponent<Testing::Inventory>();
    inventory.a = 5;
    std::filesystem::create_directory(folder.Path() / "sub");
    // The text with a zero byte is built with its length, or it would shrink to the plain name a.
    const std::vector<std::string> refused = {
        "", ".", "..", "sub/x", "../x", "a\\b", std::string("a\0b", 3), "/tmp/x"};
    for (const std::string& id : refused) {
        world.GetLog().Clear();
        JsonSS::SaveSceneObject(id, inventory);
        JsonSS::SaveSceneObjects(world, id, {&inventory});
        JsonSS::LoadSceneObject(id, inventory);
        EXPECT_TRUE(JsonSS::LoadArray(world, id).empty());
        // Two kinds of save and two of load, one message from each.
        EXPECT_EQ(Errors("is not a plain file name"), 4u) << id;
    }
    EXPECT_EQ(inventory.a, 5);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        files.push_back(entry.path());
    }
    EXPECT_EQ(files, std::vector<std::filesystem::path>{folder.Path() / "sub"});
    // Where the absolute identifier would have led on a system whose temporary folder is /tmp: in
    // std::filesystem, an absolute path joined to a folder replaces the folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "x.data"));
}

// ---- The key file ---------------------------------------------------------------------------

class KeyFile : public StoreTest {
protected:
    // Without settings in the world, the next use of the store turns to the key file.
    KeyFile() { JsonSS::ForgetCipherSettings(world); }

    std::filesystem::path KeyPath() const { return folder.Path() / "store.key"; }
};

TEST_F(KeyFile, FirstUseCreatesAPrivateKeyFileThatLaterRunsReuse) {
    Engine::GameObject& object = world.CreateObject("Holder");
    auto& inventory = object.AddComponent<Testing::Inventory>();
    inventory.a = 42;
    JsonSS::SaveSceneObject("inv", inventory);

    const std::string key = ReadFile(KeyPath());
    // 16 password characters, a line break, 32 hexadecimal digits for the 16-byte vector and
    // another break: 50 bytes.
    ASSERT_EQ(key.size(), 16u + 1 + 32 + 1);
    const CipherSettings settings = Brennock::JsonSS::ParseKeyFile(key, KeyPath());
    EXPECT_TRUE(Brennock::JsonSS::IsValidPassword(settings.password));
    // The digits start at 17, after the password and its line break, and upper case is not
    // accepted.
    EXPECT_EQ(key.substr(17, 32).find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(KeyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(DecryptStoreText(ReadFile(PathOf("inv")), settings),
              R"(Inventory:|{"a":"42","b":"0"}|)");
    for (const auto& entry : world.GetLog().Entries()) {
        EXPECT_EQ(entry.message.find(settings.password), std::string::npos)
            << "the password is never logged";
    }

    // A later run reads the same key file.
    JsonSS::ForgetCipherSettings(world);
    // Zeroed, so that the 42 can come from nowhere but the file.
    inventory.a = 0;
    JsonSS::LoadSceneObject("inv", inventory);
    EXPECT_EQ(inventory.a, 42);
    EXPECT_EQ(ReadFile(KeyPath()), key);
}

// Two worlds at once, and one world moved to another folder: each folder's files are written
// and read with that folder's own key file.
TEST_F(KeyFile, EachWorldAndEachFolderHasItsOwnKey) {
    Testing::TempFolder otherFolder;
    Engine::World other;
    other.GetLog().SetSink({});
    other.GetApplication().SetPersistentDataPath(otherFolder.Path());
    auto& here = world.CreateObject("Here").AddComponent<Testing::Inventory>();
    auto& there = other.CreateObject("There").AddComponent<Testing::Inventory>();
    here.a = 1;
    there.a = 2;
    JsonSS::SaveSceneObject("inv", here);
    JsonSS::SaveSceneObject("inv", there);
    const std::filesystem::path otherKey = otherFolder.Path() / "store.key";
    ASSERT_NE(ReadFile(KeyPath()), ReadFile(otherKey));
    // Reads both files directly and decrypts without the store's own state, so a wrong key held by
    // a world cannot hide.
    const auto storedWith = [](const std::filesystem::path& file,
                               const std::filesystem::path& key) {
        return DecryptStoreText(ReadFile(file), Brennock::JsonSS::ParseKeyFile(ReadFile(key), key));
    };
    EXPECT_EQ(storedWith(PathOf("inv"), KeyPath()), R"(Inventory:|{"a":"1","b":"0"}|)");
    EXPECT_EQ(storedWith(otherFolder.Path() / "inv.data", otherKey),
              R"(Inventory:|{"a":"2","b":"0"}|)");

    // The world moves to the other folder: it reads that folder's files with its key.
    world.GetApplication().SetPersistentDataPath(otherFolder.Path());
    // The settings are not forgotten by hand here: the new folder alone has to make the world take
    // the other key.
    JsonSS::LoadSceneObject("inv", here);
    EXPECT_EQ(here.a, 2);
    here.a = 3;
    JsonSS::SaveSceneObject("inv", here);
    there.a = 0;
    JsonSS::LoadSceneObject("inv", there);
    EXPECT_EQ(there.a, 3);
    EXPECT_EQ(AllErrors(), 0u);
    EXPECT_TRUE(other.GetLog().Messages(Engine::LogLevel::Error).empty());
}

TEST_F(KeyFile, FreshKeyFilesDiffer) {
    const CipherSettings first = Brennock::JsonSS::GenerateCipherSettings();
    const CipherSettings second = Brennock::JsonSS::GenerateCipherSettings();
    EXPECT_NE(first.password, second.password);
    EXPECT_NE(first.iv, second.iv);
}

// A key file the store cannot use, and what it must say about it.
struct BrokenKey {
    std::string name;
    std::function<void(const std::filesystem::path& key)> make;
    std::string says;
};

std::function<void(const std::filesystem::path&)> Holding(std::string content) {
    // Captured by value, since the function runs after Holding has returned.
    return [content](const std::filesystem::path& key) { WriteFile(key, content); };
}

std::function<void(const std::filesystem::path&)> LinkTo(std::filesystem::path target) {
    return [target](const std::filesystem::path& key) {
        // The target is not checked when the link is made, so a link to nothing can be built as
        // well.
        std::filesystem::create_symlink(target, key);
    };
}

std::vector<BrokenKey> BrokenKeys() {
    // A valid vector; next to the valid password Abcdefgh12345678 it lets a case be wrong in a
    // single place.
    const std::string iv = "000102030405060708090a0b0c0d0e0f";
    const std::string lines = "must hold two lines";
    const std::string unreadable = "cannot be read";
    // Opening a FIFO for reading waits for a writer and the two devices have no end, so the store
    // must look at the kind of file before it reads.
    return {
        {"empty", Holding(""), lines},
        {"one line", Holding("Abcdefgh12345678\n"), lines},
        {"short password", Holding("Abcdefgh1234567\n" + iv + "\n"), lines},
        {"password with a symbol", Holding("Abcdefgh1234567!\n" + iv + "\n"), lines},
        {"upper-case hexadecimal", Holding("Abcdefgh12345678\n000102030405060708090A0B0C0D0E0F\n"),
         lines},
        {"short vector", Holding("Abcdefgh12345678\n" + iv.substr(2) + "\n"), lines},
        {"three lines", Holding("Abcdefgh12345678\n" + iv + "\nmore\n"), lines},
        {"Windows line breaks", Holding("Abcdefgh12345678\r\n" + iv + "\r\n"), lines},
        {"a FIFO",
         [](const std::filesystem::path& key) { ASSERT_EQ(mkfifo(key.c_str(), 0600), 0); },
         "it is a FIFO, not a regular file"},
        {"a link to /dev/zero", LinkTo("/dev/zero"), "a character device"},
        {"a link to /dev/urandom", LinkTo("/dev/urandom"), "a character device"},
        {"a link to nothing", LinkTo("nowhere/store.key"), "a link to nothing"},
        {"a folder",
         [](const std::filesystem::path& key) { std::filesystem::create_directory(key); },
         "it is a folder"},
        {"a sparse file of 2 GB",
         [](const std::filesystem::path& key) {
             WriteFile(key, "");
             // 2 << 30 is 2147483648 bytes; the file is extended without that much data being
             // written.
             std::filesystem::resize_file(key, std::uintmax_t{2} << 30);
         },
         "larger than"},
    };
}

TEST_F(KeyFile, AKeyFileThatCannotBeUsedStopsTheGameAndTouchesNoSaveFile) {
    const std::string saved = "an old save, whatever it holds";
    for (const BrokenKey& broken : BrokenKeys()) {
        Testing::TempFolder run;
        // Hides the fixture's world. The quit request and the failure stay with a world's
        // application, so each case needs its own.
        Engine::World world;
        world.GetLog().SetSink({});
        world.GetApplication().SetPersistentDataPath(run.Path());
        const std::filesystem::path key = run.Path() / "store.key";
        broken.make(key);
        // symlink_status looks at the link itself and not at its target, so a link replaced by a
        // file is noticed at the end.
        const auto keyType = std::filesystem::symlink_status(key).type();
        WriteFile(run.Path() / "inv.data", saved);
        auto& inventory = world.CreateObject("Holder").AddComponent<Testing::Inventory>();

        EXPECT_THROW(JsonSS::LoadSceneObject("inv", inventory), Engine::EngineError) << broken.name;
        EXPECT_THROW(JsonSS::SaveSceneObject("inv", inventory), Engine::EngineError) << broken.name;
        EXPECT_THROW(JsonSS::SaveSceneObject("other", inventory), Engine::EngineError)
            << broken.name;
        const Engine::Log& log = world.GetLog();
        // Three calls failed above, but the reason is logged once.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "key file '" + key.string() + "'"), 1u)
            << broken.name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, broken.says), 1u) << broken.name;
        EXPECT_TRUE(world.GetApplication().QuitRequested()) << broken.name;
        EXPECT_NE(world.GetApplication().Failure().find(broken.says), std::string::npos)
            << broken.name << ": the program ends with a failure that says what to do";
        EXPECT_EQ(ReadFile(run.Path() / "inv.data"), saved) << broken.name;
        EXPECT_FALSE(std::filesystem::exists(run.Path() / "other.data")) << broken.name;
        EXPECT_EQ(std::filesystem::symlink_status(key).type(), keyType) << broken.name;
        // A size has a clear meaning for a regular file; the other kinds are covered by the type
        // check above.
        if (keyType == std::filesystem::file_type::regular) {
            EXPECT_LE(std::filesystem::file_size(key), std::uintmax_t{2} << 30) << broken.name;
        }
    }
}

TEST_F(KeyFile, AMissingKeyBesideSaveFilesIsReportedAndTheFilesAreKeptAside) {
    // Saves made with a key that is then lost.
    JsonSS::SetCipherSettings(world, "Lost0Password123", Testing::TestIv());
    Engine::GameObject& object = world.CreateObject("Holder");
    auto& inventory = object.AddComponent<Testing::Inventory>();
    inventory.a = 21;
    JsonSS::SaveSceneObject("inv", inventory);
    JsonSS::SaveSceneObject("other", inventory);
    const std::string before = ReadFile(PathOf("inv"));
    std::filesystem::create_directory(folder.Path() / "data");  // the binary store's own folder

    // From here on there are saves but no key file, as after the key was deleted.
    JsonSS::ForgetCipherSettings(world);
    inventory.a = 0;
    JsonSS::LoadSceneObject("inv", inventory);
    EXPECT_EQ(inventory.a, 0);
    EXPECT_EQ(Errors(kCorrupted), 0u) << "not reported as damage";
    // Two messages for two save files, though one was loaded: the other was written with the lost
    // key as well, so it is moved too.
    EXPECT_EQ(Errors("key file '" + KeyPath().string() + "' is missing"), 2u);
    for (const std::string id : {"inv", "other"}) {
        EXPECT_FALSE(std::filesystem::exists(PathOf(id))) << id;
        const std::vector<std::filesystem::path> copies =
            Brennock::JsonSS::DamagedCopies(PathOf(id));
        ASSERT_EQ(copies.size(), 1u) << id;
        EXPECT_EQ(Errors("moved to '" + copies[0].string() + "'"), 1u) << id;
    }
    EXPECT_EQ(ReadFile(Brennock::JsonSS::DamagedCopies(PathOf("inv"))[0]), before);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "data"));
    // The new key is made and used.
    ASSERT_TRUE(std::filesystem::exists(KeyPath()));
    JsonSS::SaveSceneObject("inv", inventory);
    // The load made a new key file; the save after it must use that key and not the lost one.
    const CipherSettings fresh = Brennock::JsonSS::ParseKeyFile(ReadFile(KeyPath()), KeyPath());
    EXPECT_EQ(DecryptStoreText(ReadFile(PathOf("inv")), fresh), R"(Inventory:|{"a":"0","b":"0"}|)");
}

TEST_F(KeyFile, AKeyFileMadeMeanwhileByAnotherProgramIsTheOneUsed) {
    const CipherSettings theirs = Brennock::JsonSS::GenerateCipherSettings();
    // Written before CreateKeyFile runs, as if another program had been quicker; the file found
    // there has to win over new settings.
    WriteFile(KeyPath(), Brennock::JsonSS::KeyFileText(theirs));
    const CipherSettings used = Brennock::JsonSS::CreateKeyFile(KeyPath());
    EXPECT_EQ(used.password, theirs.password);
    EXPECT_EQ(used.iv, theirs.iv);
    EXPECT_EQ(ReadFile(KeyPath()), Brennock::JsonSS::KeyFileText(theirs));
}

}  // namespace
