// Opening a downloaded file asks the desktop first whether anything can open its type. The
// desktop's answer (xdg-mime, here a stand-in that takes a second) comes on a thread of its
// own: the program's events go on meanwhile, and the answer still decides.

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <ostream>

#include "QtPlatformFixture.h"

namespace lanpo::qt {
namespace {

struct Case {
    const char* what;
    const char* answer;  // what the stand-in xdg-mime prints
    bool opened;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.what; }

class Opener : public QObject {
    Q_OBJECT

public slots:
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

class OpenFileTest : public QtPlatformFixture, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        QtPlatformFixture::SetUp();
        ASSERT_TRUE(m_bin.isValid());
        m_path = qgetenv("PATH");
        writeProgram(
            QStringLiteral("xdg-mime"),
            QStringLiteral("sleep 1\necho '%1'\n").arg(QString::fromLatin1(GetParam().answer)));
        // Qt's offscreen platform opens no documents: what the desktop's opener gets is
        // caught here instead.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":/usr/bin:/bin");
    }

    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("PATH", m_path);
        QtPlatformFixture::TearDown();
    }

    void writeProgram(const QString& name, const QString& body) {
        QFile file(m_bin.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((QStringLiteral("#!/bin/sh\n") + body).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_bin;
    Opener m_opener;
    QByteArray m_path;
};

TEST_P(OpenFileTest, TheDesktopIsAskedWhileTheProgramGoesOn) {
    const QString package = m_bin.filePath(QStringLiteral("升级包.deb"));
    QFile(package).open(QIODevice::WriteOnly);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);

    EXPECT_EQ(m_platform.openFile(package.toStdString()), GetParam().opened);
    // A second's answer: the timer went on ticking meanwhile.
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(m_opener.opened,
              GetParam().opened ? QList<QUrl>{QUrl::fromLocalFile(package)} : QList<QUrl>{});
}

INSTANTIATE_TEST_SUITE_P(Answers, OpenFileTest,
                         testing::Values(Case{"an application for the type", "lanpo.desktop", true},
                                         Case{"none", "", false}));

}  // namespace
}  // namespace lanpo::qt

#include "OpenFileTest.moc"
