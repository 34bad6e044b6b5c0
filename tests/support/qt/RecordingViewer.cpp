/*
 * Puts a recorder program under a file name that holds this process's id, and hands its records to
 * Qt tests as Qt strings.
 */
#include "RecordingViewer.hpp"

#include <QFileInfo>
#include <QTest>

#include <unistd.h>

TRecordingViewer::TRecordingViewer()
    : FProgram(QString::fromStdString(FRecorder.Install("viewer-" + std::to_string(::getpid())).string()))
{
}

QString TRecordingViewer::Name() const { return QFileInfo(FProgram).fileName(); }

QStringList TRecordingViewer::Records() const
{
    QStringList records;
    for (const auto& record : FRecorder.Records())
        records.append(QString::fromStdString(record.Argument));
    return records;
}

bool TRecordingViewer::WaitForRecords(int count) const
{
    // Reads the records afresh at each check and gives up after five seconds.
    return QTest::qWaitFor([&] { return Records().size() >= count; }, 5000);
}
