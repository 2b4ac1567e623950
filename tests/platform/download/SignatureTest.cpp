// The detached-signature check, on bytes in memory and on a whole file read in pieces (where
// a cancel is seen before every piece), and the signing helper the tests and tools share.

#include "platform/download/Signature.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CountedCancel.h"
#include "FileSigner.h"
#include "platform/download/FilePieces.h"

namespace lanpo::download {
namespace {

// The span views the text's bytes without copying, so it is valid only while that text lives.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const signing::KeyPair& keys() {
    // The function-local static reads the seed file once, on the first call. It dereferences the
    // optional, so the seed file must yield a key pair.
    static const signing::KeyPair pair = *signing::keyPairFromSeedFile(LANPO_TEST_SIGNING_SEED);
    return pair;
}

constexpr std::string_view kMessage = "the installer's bytes";

struct SignatureCase {
    const char* name;
    std::string message;
    std::string signature;
    std::string publicKey;
    bool valid;
};

// Never cancelling makes verifyFile read the whole file.
const CancelCheck kNeverCancelled = [] { return false; };

// A file of the test's own, removed at the end.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view content) {
        // The temporary ofstream is closed at the end of this statement, before fopen reopens the
        // file. "rb+" lets a test append to it later.
        std::ofstream(m_path, std::ios::binary) << content;
        m_file = std::fopen(m_path.c_str(), "rb+");
    }
    ~TemporaryFile() {
        if (m_file != nullptr) std::fclose(m_file);
        std::filesystem::remove(m_path);
    }
    int fd() const { return fileno(m_file); }
    FILE* file() const { return m_file; }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path =
        std::filesystem::temp_directory_path() / ("lanpo-signature-" + std::to_string(getpid()));
    FILE* m_file = nullptr;
};

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, VerifiesOnlyTheSignedBytesWithTheRightKey) {
    const SignatureCase& row = GetParam();
    // Each row is checked twice. In memory it gives a bool, and from a file it gives a
    // FileVerdict, and both must agree with valid.
    EXPECT_EQ(signature::verify(bytesOf(row.message), row.signature, row.publicKey), row.valid);
    const TemporaryFile file(row.message);
    EXPECT_EQ(signature::verifyFile(file.fd(), row.signature, row.publicKey, kNeverCancelled),
              row.valid ? signature::FileVerdict::Valid : signature::FileVerdict::Invalid);
}

const std::string kGood = signing::sign(bytesOf(kMessage), keys());
const std::string kKey = signing::publicKeyBase64(keys());
const std::string kOtherKey =
    signing::publicKeyBase64(*signing::keyPairFromSeedText(std::string(64, 'a')));

// Among the cases, signatureTooShort passes the public key's text as the signature.
// signatureFileWithLineEnd shows that a trailing newline is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, SignatureTest,
    ::testing::Values(
        SignatureCase{"good", std::string(kMessage), kGood, kKey, true},
        SignatureCase{"signatureFileWithLineEnd", std::string(kMessage), kGood + "\n", kKey, true},
        SignatureCase{"messageChanged", "the installer's bytes!", kGood, kKey, false},
        SignatureCase{"otherKey", std::string(kMessage), kGood, kOtherKey, false},
        SignatureCase{"signatureNotBase64", std::string(kMessage), "@@@@", kKey, false},
        SignatureCase{"signatureTooShort", std::string(kMessage), kKey, kKey, false},
        SignatureCase{"signatureEmpty", std::string(kMessage), "", kKey, false},
        SignatureCase{"keyGarbled", std::string(kMessage), kGood, "REPLACED_BY_TEST_KEY", false},
        SignatureCase{"keyEmpty", std::string(kMessage), kGood, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignatureFile, VerifiesTheWholeFileAndFollowsItsChanges) {
    const TemporaryFile file(kMessage);
    // Signing the file by its path must give the same text as signing its bytes in memory.
    EXPECT_EQ(signing::signFile(file.path().string(), keys()), kGood);
    EXPECT_EQ(signature::verifyFile(file.fd(), kGood, kKey, kNeverCancelled),
              signature::FileVerdict::Valid);
    std::fseek(file.file(), 0, SEEK_END);
    std::fputc('!', file.file());
    // The flush puts the appended byte into the file before verifyFile reads it through the
    // descriptor.
    std::fflush(file.file());
    EXPECT_EQ(signature::verifyFile(file.fd(), kGood, kKey, kNeverCancelled),
              signature::FileVerdict::Invalid);
}

// A file of three and a half pieces: four pieces to read, then the end to find.
constexpr std::size_t kLargeFileBytes = 3 * kFilePieceBytes + kFilePieceBytes / 2;
// Five asks are the four pieces plus the one before the end is found.
constexpr int kAsksOfTheWholeFile = 5;

class SignatureFileCancel : public ::testing::TestWithParam<int> {
protected:
    static std::string content() {
        std::string bytes(kLargeFileBytes, '\0');
        // Each byte comes from its index, so the content is not all zeros.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919);
        return bytes;
    }
    static inline const std::string kContent = content();
    static inline const std::string kSignature = signing::sign(bytesOf(kContent), keys());
};

TEST_P(SignatureFileCancel, EndsAtTheFirstAskAfterTheCancel) {
    const TemporaryFile file(kContent);
    // With cancelAt 0 the test expects no cancel and all five asks. With n from 1 to 5 it expects
    // Cancelled after exactly n asks.
    testing::CountedCancel cancel{.cancelAt = GetParam()};
    const auto verdict = signature::verifyFile(file.fd(), kSignature, kKey, cancel.check());
    if (GetParam() == 0) {
        EXPECT_EQ(verdict, signature::FileVerdict::Valid);
        EXPECT_EQ(cancel.asks, kAsksOfTheWholeFile);
    } else {
        EXPECT_EQ(verdict, signature::FileVerdict::Cancelled);
        EXPECT_EQ(cancel.asks, GetParam()) << "pieces were read after the cancel";
    }
}

// Never, then before each piece and before the end is found.
INSTANTIATE_TEST_SUITE_P(AtEveryPiece, SignatureFileCancel, ::testing::Range(0, 6));

TEST(SeedText, TakesExactly32HexBytes) {
    // 64 hex digits make 32 bytes, and a trailing newline is accepted. 62 or 66 digits, or a
    // non-hex 'g', give no key pair.
    EXPECT_TRUE(signing::keyPairFromSeedText(std::string(64, 'f') + "\n").has_value());
    EXPECT_FALSE(signing::keyPairFromSeedText(std::string(62, 'f')).has_value());
    EXPECT_FALSE(signing::keyPairFromSeedText(std::string(66, 'f')).has_value());
    EXPECT_FALSE(signing::keyPairFromSeedText(std::string(64, 'g')).has_value());
}

}  // namespace
}  // namespace lanpo::download
