// The engine's test classes, run one after another in one executable.
#include <QApplication>
#include <QLocale>

int runFormatTests(int argc, char** argv);
int runLayoutTests(int argc, char** argv);
int runDeviceTests(int argc, char** argv);
int runPdfTests(int argc, char** argv);
int runViewerTests(int argc, char** argv);
int runPageFileTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The default locale is process-wide, so it is set before the first class runs and holds for
    // all six.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    int failed = 0;
    failed += runFormatTests(argc, argv);
    failed += runLayoutTests(argc, argv);
    failed += runDeviceTests(argc, argv);
    failed += runPdfTests(argc, argv);
    failed += runViewerTests(argc, argv);
    failed += runPageFileTests(argc, argv);
    // Each runner returns its class's count of failures, so the exit status is zero when no class
    // reported one.
    return failed;
}
