// The recorder program put in place of the viewer program, for the Qt tests:
// under a name of its own, so that its presence object is this test's alone.
#pragma once

#include "Recorder.hpp"

#include <QString>
#include <QStringList>

class TRecordingViewer {
public:
    TRecordingViewer();
    // The path to give the bridge as its viewer program.
    const QString& Program() const { return FProgram; }
    // The file-name part of Program: the name of its presence object.
    QString Name() const;
    // The parameter strings received so far, in the order the starts ran.
    QStringList Records() const;
    // Waits, handling events, until at least `count` records have arrived.
    bool WaitForRecords(int count) const;
    void Clear() { FRecorder.Clear(); }

private:
    TestSupport::TRecorder FRecorder;
    QString FProgram;
};
