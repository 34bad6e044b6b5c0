/*
 * Links the recorder program into a temporary directory and reads back the length-prefixed records
 * it appends to a file there.
 */
#include "RecordingViewer.hpp"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

TRecordingViewer::TRecordingViewer()
{
    if (!FDir.isValid())
        return;
    // The directory's unique name goes into the link's, so two instances never share one.
    FProgram = FDir.filePath(QStringLiteral("viewer-") + QFileInfo(FDir.path()).fileName());
    FRecordFile = FDir.filePath(QStringLiteral("records"));
    // The viewer program inherits our environment.
    FValid = QFile::link(QStringLiteral(RECORDER_PROGRAM), FProgram) &&
             qputenv("PELLBROOK_RECORD_FILE", QFile::encodeName(FRecordFile));
}

QString TRecordingViewer::Name() const { return QFileInfo(FProgram).fileName(); }

QStringList TRecordingViewer::Records() const
{
    QFile file(FRecordFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QStringList records;
    qsizetype at = 0;
    while (at < data.size()) {
        const qsizetype newline = data.indexOf('\n', at);
        if (newline < 0)
            break;
        // The length counts bytes, so the cut is made before decoding, and newlines inside an
        // argument do no harm.
        const qsizetype length = data.mid(at, newline - at).toLongLong();
        records.append(QString::fromUtf8(data.mid(newline + 1, length)));
        // For "5\nhello\n" the newline is at 1, the text starts at 2 and the next record at 1 + 1
        // + 5 + 1 = 8.
        at = newline + 1 + length + 1;
    }
    return records;
}

bool TRecordingViewer::WaitForRecords(int count) const
{
    return QTest::qWaitFor([&] { return Records().size() >= count; }, 5000);
}

void TRecordingViewer::Clear() { QFile::remove(FRecordFile); }
