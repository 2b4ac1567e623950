// The Windows resource script: compiled with the MinGW resource compiler, linked into a
// tiny executable and read back with icoutils' wrestool, as Windows would see them.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "AssetFiles.h"

namespace {

// The language identifier that every listed resource must carry; in hexadecimal it is 0804, which
// leads the string table key and the translation bytes checked below.
constexpr int kChinesePrc = 2052;

// One node of a version resource: length, value length, type, key, value, children.
struct VersionNode {
    QString key;
    QByteArray value;
    // This is true when the node's type field is 1; the value length then counts UTF-16 units
    // rather than bytes.
    bool text = false;
    QList<VersionNode> children;
};

// Rounds up to a multiple of 4, so 5 becomes 8 and 8 stays 8; the key, value and each child of a
// version node start on such a boundary.
qsizetype align4(qsizetype at) { return (at + 3) & ~qsizetype(3); }

// Reads the node at `at` and then its children until the node's declared length is used up; *end
// receives at plus that length, and the caller realigns it before the next sibling.
VersionNode parseVersionNode(const QByteArray& bytes, qsizetype at, qsizetype* end) {
    VersionNode node;
    const qsizetype length = u16At(bytes, at);
    const qsizetype valueLength = u16At(bytes, at + 2);
    node.text = u16At(bytes, at + 4) == 1;
    qsizetype p = at + 6;
    // The key ends at a zero unit or at the end of the data.
    while (p + 1 < bytes.size() && u16At(bytes, p) != 0) {
        node.key.append(QChar(char16_t(u16At(bytes, p))));
        p += 2;
    }
    // Skips the zero terminator, then pads: a terminator at offset 36 puts the value at 40.
    p = align4(p + 2);
    // A text node with value length 8 takes 16 bytes.
    const qsizetype valueBytes = node.text ? 2 * valueLength : valueLength;
    node.value = bytes.mid(p, valueBytes);
    p = align4(p + valueBytes);
    while (p < at + length) {
        qsizetype childEnd = 0;
        node.children.append(parseVersionNode(bytes, p, &childEnd));
        // Each child starts on the next 4-byte boundary after the previous child's end.
        p = align4(childEnd);
    }
    *end = at + length;
    return node;
}

// Decodes a text value's UTF-16 units up to the first zero or the last whole unit.
QString textValue(const VersionNode& node) {
    QString s;
    for (qsizetype i = 0; i + 1 < node.value.size(); i += 2) {
        const char16_t c = char16_t(u16At(node.value, i));
        if (c == 0) break;
        s.append(QChar(c));
    }
    return s;
}

// The resource script is built once per suite into a temporary directory. Each test reads the
// resources back out of tiny.exe with wrestool, and SetUp fails every test when the build did not
// succeed.
class ExecutableResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        const QString dir = s_dir->path();
        // The host's C preprocessor stands in for the MinGW compiler's.
        s_built = run(
            QStringLiteral(LANPO_WINDRES),
            {QStringLiteral("--preprocessor=" LANPO_HOST_CPP),
             QStringLiteral("--preprocessor-arg=-E"), QStringLiteral("--preprocessor-arg=-xc"),
             QStringLiteral("--preprocessor-arg=-DRC_INVOKED"), QStringLiteral("-I"),
             QStringLiteral(LANPO_ASSETS_SOURCE_DIR), QStringLiteral("-i"),
             assetSourcePath(QStringLiteral("windows/lanpo-musicbox.rc")), QStringLiteral("-O"),
             QStringLiteral("coff"), QStringLiteral("-o"), dir + QStringLiteral("/resources.o")});
        // A single-instruction entry point gives the linker something to start from, so the
        // executable holds little besides the resources.
        QFile start(dir + QStringLiteral("/start.s"));
        start.open(QIODevice::WriteOnly);
        start.write(".globl _start\n.text\n_start:\n    ret\n");
        start.close();
        // Through &&, each step runs only if every step before it succeeded.
        s_built = s_built &&
                  run(QStringLiteral(LANPO_MINGW_AS),
                      {QStringLiteral("-o"), dir + QStringLiteral("/start.o"), start.fileName()}) &&
                  run(QStringLiteral(LANPO_MINGW_LD),
                      {QStringLiteral("-o"), exe(), QStringLiteral("-e"), QStringLiteral("_start"),
                       dir + QStringLiteral("/start.o"), dir + QStringLiteral("/resources.o")});
    }

    // Deleting the QTemporaryDir removes the directory together with every build output.
    static void TearDownTestSuite() { delete s_dir; }

    // A timeout after 60 s, a crash or a nonzero exit is recorded as a test failure with the
    // tool's error output, and out is then left untouched.
    static bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            ADD_FAILURE() << program.toStdString()
                          << " failed: " << process.readAllStandardError().toStdString();
            return false;
        }
        if (out) *out = process.readAllStandardOutput();
        return true;
    }

    static QString exe() { return s_dir->path() + QStringLiteral("/tiny.exe"); }

    // Gives the raw bytes of one resource by type and name; when wrestool fails the result is
    // empty and run has already recorded the failure.
    static QByteArray resource(const QString& type, const QString& name) {
        QByteArray out;
        run(QStringLiteral(LANPO_WRESTOOL),
            {QStringLiteral("-x"), QStringLiteral("--raw"), QStringLiteral("--type=") + type,
             QStringLiteral("--name=") + name, exe()},
            &out);
        return out;
    }

    void SetUp() override { ASSERT_TRUE(s_built) << "the resource script did not build"; }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline bool s_built = false;
};

// Exactly an icon group with its six icons and a version block, all in Chinese (PRC).
TEST_F(ExecutableResourcesTest, HoldsTheIconGroupAndVersionBlockInChinese) {
    QByteArray listing;
    ASSERT_TRUE(run(QStringLiteral(LANPO_WRESTOOL), {QStringLiteral("-l"), exe()}, &listing));
    // The listing has one line per resource, so eight lines means nothing exists beyond the six
    // icons, the group and the version block.
    const QList<QByteArray> lines = listing.trimmed().split('\n');
    int icons = 0, groups = 0, versions = 0;
    for (const QByteArray& line : lines) {
        EXPECT_TRUE(line.contains("--language=" + QByteArray::number(kChinesePrc))) << line.data();
        icons += line.contains("[type=icon ");
        groups += line.contains("[type=group_icon ");
        versions += line.contains("[type=version ");
    }
    EXPECT_EQ(lines.size(), 8);
    EXPECT_EQ(icons, 6);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(versions, 1);
}

// The six icon resources are the six images of the program icon, in its order.
TEST_F(ExecutableResourcesTest, IconsAreTheProgramIconsImages) {
    const QByteArray ico = assetBytes(QStringLiteral("program-icon.ico"));
    for (int i = 0; i < 6; ++i) {
        // Entries of 16 bytes follow the 6-byte header; bytes 8 and 12 of each entry hold the
        // image's size and its offset in the file.
        const qsizetype entry = 6 + 16 * i;
        const QByteArray image = ico.mid(u32At(ico, entry + 12), u32At(ico, entry + 8));
        // Types 3 and 14 are the numeric types of icons and icon groups as wrestool takes them;
        // the icons are named 1 to 6 in file order.
        EXPECT_EQ(resource(QStringLiteral("3"), QString::number(i + 1)), image) << "icon " << i;
    }
    const QByteArray group = resource(QStringLiteral("14"), QStringLiteral("1"));
    // A 6-byte header and six 14-byte entries; the count sits at offset 4, and each entry has its
    // width in its first byte and its bits per pixel at its offset 6.
    ASSERT_GE(group.size(), 6 + 6 * 14);
    EXPECT_EQ(u16At(group, 4), 6u);
    const int sizes[] = {72, 64, 48, 32, 24, 16};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::uint8_t(group[6 + 14 * i]), sizes[i]);
        EXPECT_EQ(u16At(group, 6 + 14 * i + 6), 32u) << "bits per pixel";
    }
}

TEST_F(ExecutableResourcesTest, VersionBlockNamesTheProduct) {
    // Type 16 is the version resource.
    const QByteArray raw = resource(QStringLiteral("16"), QStringLiteral("1"));
    ASSERT_GT(raw.size(), 92);
    qsizetype end = 0;
    // The whole resource is one root node.
    const VersionNode root = parseVersionNode(raw, 0, &end);
    EXPECT_EQ(root.key, QStringLiteral("VS_VERSION_INFO"));

    // The fixed part: version 2.0.0.1 for file and product, no flags, 32-bit Windows,
    // an application.
    const QByteArray& fixed = root.value;
    // The fixed part is 52 bytes and starts with its signature; the version words at offsets 8 to
    // 20 are high 0x00020000 and low 0x00000001, which together read 2.0.0.1.
    ASSERT_EQ(fixed.size(), 52);
    EXPECT_EQ(u32At(fixed, 0), 0xFEEF04BDu);
    EXPECT_EQ(u32At(fixed, 8), 0x00020000u);
    EXPECT_EQ(u32At(fixed, 12), 0x00000001u);
    EXPECT_EQ(u32At(fixed, 16), 0x00020000u);
    EXPECT_EQ(u32At(fixed, 20), 0x00000001u);
    EXPECT_EQ(u32At(fixed, 28), 0u) << "flags";
    EXPECT_EQ(u32At(fixed, 32), 0x4u) << "VOS__WINDOWS32";
    EXPECT_EQ(u32At(fixed, 36), 0x1u) << "VFT_APP";

    ASSERT_EQ(root.children.size(), 2);
    const VersionNode& strings = root.children[0];
    EXPECT_EQ(strings.key, QStringLiteral("StringFileInfo"));
    ASSERT_EQ(strings.children.size(), 1);
    const VersionNode& table = strings.children[0];
    // The key starts with the language identifier in hexadecimal.
    EXPECT_EQ(table.key, QStringLiteral("080404B0"));
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("FileVersion"), QStringLiteral("2.0.0.1")},
        {QStringLiteral("FileDescription"), QStringLiteral("澜珀音乐盒2012 V2.0迷你版")},
        {QStringLiteral("ProductName"), QStringLiteral("澜珀音乐盒2012")},
        {QStringLiteral("ProductVersion"), QStringLiteral("2.0.0.1")},
        {QStringLiteral("CompanyName"), QStringLiteral("澜珀网")},
        {QStringLiteral("LegalCopyright"), QStringLiteral("Copyright (C) 2012 澜珀网")},
        {QStringLiteral("Comments"), QStringLiteral("V2.0迷你版")},
    };
    // The keys are compared in order, so reordering the script's strings fails this test.
    ASSERT_EQ(table.children.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table.children[i].key, expected[i].first);
        EXPECT_EQ(textValue(table.children[i]), expected[i].second)
            << expected[i].first.toStdString();
    }

    const VersionNode& vars = root.children[1];
    EXPECT_EQ(vars.key, QStringLiteral("VarFileInfo"));
    ASSERT_EQ(vars.children.size(), 1);
    EXPECT_EQ(vars.children[0].key, QStringLiteral("Translation"));
    // The same pair as the table key, stored as two little-endian 16-bit words: 0x0804, then
    // 0x04B0.
    EXPECT_EQ(vars.children[0].value, QByteArray("\x04\x08\xB0\x04", 4));
}

}  // namespace
