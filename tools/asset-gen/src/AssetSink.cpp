/*
 * Writes each generated file below the output folder and records its name; a failed open or short
 * write is only reported on stderr and sets a flag, so later writes still run.
 */
#include "AssetSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

AssetSink::AssetSink(QString outputDir) : m_outputDir(std::move(outputDir)) {}

void AssetSink::write(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(m_outputDir).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "lanpo-asset-gen: cannot write %s\n", qPrintable(path));
        m_failed = true;
        return;
    }
    m_written.append(name);
}
