// The recorder program put in place of the viewer program: a link to it under a
// name of its own, so that its presence object is this test's alone.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TRecordingViewer {
public:
    TRecordingViewer();
    bool IsValid() const { return FValid; }
    // The path to give the bridge as its viewer program.
    const QString& Program() const { return FProgram; }
    // The file-name part of Program: the name of its presence object.
    QString Name() const;
    // The parameter strings received so far, in the order they arrived.
    QStringList Records() const;
    // Waits until at least `count` records have arrived.
    bool WaitForRecords(int count) const;
    void Clear();

private:
    QTemporaryDir FDir;
    QString FProgram;
    QString FRecordFile;
    bool FValid = false;
};
