#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the generated files into the output folder and remembers their names.
class AssetSink {
public:
    explicit AssetSink(QString outputDir);

    // `name` may contain sub-folders ("linux/hicolor-16.png"); they are created.
    void write(const QString& name, const QByteArray& bytes);

    const QStringList& written() const { return m_written; }
    bool failed() const { return m_failed; }

private:
    QString m_outputDir;
    QStringList m_written;
    bool m_failed = false;
};
