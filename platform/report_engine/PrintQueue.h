#pragma once
// A queue of the print server (CUPS): a finished PDF handed over as one job,
// with the print dialog's choices as the job's options. The server is the
// one libcups is pointed at (CUPS_SERVER, client.conf).
#include <QString>

class QIODevice;

namespace rpt {

// What the job asks of the printer; the pages are the document's own (the
// caller writes only those chosen).
struct QueueJob {
    QString title;          // the job's name, as the queue lists it
    int copies = 1;
    bool collate = true;
    QString sides;          // "one-sided", "two-sided-long-edge"... (empty: the queue's)
    QString media;          // "A4"... (empty: the queue's)
};

// How the queue took the job.
struct QueueSubmission {
    int job = 0;            // the server's job id
    bool held = false;      // waits: the queue is stopped, or the job held
    QString reason;         // why it waits, as the server says it (may be empty)
};

// Whether the server has a queue of that name now.
bool isPrintQueue(const QString& name);

// Sends `pdf` (open for reading, rewound here) to `queue` as one job and
// asks the server how it stands. Throws PrintFailure (Printing.h), saying
// why in the user's words, when the server refuses it; a job created and not wholly
// sent is cancelled, so the queue keeps nothing of a failed submission.
QueueSubmission submitToQueue(const QString& queue, QIODevice& pdf, const QueueJob& options);

} // namespace rpt
