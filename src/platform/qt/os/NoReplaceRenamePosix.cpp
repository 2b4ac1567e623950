#include "platform/qt/os/NoReplaceRename.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

namespace lanpo::qt::os {

namespace {

RenameOutcome outcomeOf(int error) {
    return error == EEXIST || error == ENOTEMPTY ? RenameOutcome::NameTaken : RenameOutcome::Failed;
}

// Where the file system cannot rename without replacing (renameat2 answers EINVAL): a second
// name that link() refuses when taken, then the first one goes.
RenameOutcome linkThenUnlink(const QByteArray& from, const QByteArray& to) {
    if (::link(from.constData(), to.constData()) != 0) return outcomeOf(errno);
    ::unlink(from.constData());
    return RenameOutcome::Renamed;
}

}  // namespace

RenameOutcome renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0) {
        return RenameOutcome::Renamed;
    }
    if (errno == EINVAL || errno == ENOSYS) return linkThenUnlink(source, target);
    return outcomeOf(errno);
}

}  // namespace lanpo::qt::os
