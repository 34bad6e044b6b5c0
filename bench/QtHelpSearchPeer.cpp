// The same figures as pellbrook_varnel_bench's, of a Qt help file (.qch)
// through Qt's help engine, whose full-text index the engine builds on the
// reader's machine: for bench/help-format's side-by-side table; built where
// Qt's help module is installed, never needed by the build or the tests.
//
//   pellbrook_qthelp_peer index COLLECTION.qhc FILE.qch    register the file and build its index
//   pellbrook_qthelp_peer open-query|time|top COLLECTION.qhc QUERY...
#include <QCoreApplication>
#include <QEventLoop>
#include <QHelpEngineCore>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Shown = 10;

QStringList Top(QHelpSearchEngine& engine, const QString& query)
{
    QEventLoop loop;
    QObject::connect(&engine, &QHelpSearchEngine::searchingFinished, &loop, &QEventLoop::quit);
    engine.search(query);
    loop.exec();
    QStringList paths;
    for (const QHelpSearchResult& result : engine.searchResults(0, Shown))
        paths.append(result.url().path().section('/', 2));  // past the virtual folder
    return paths;
}

}  // namespace

int main(int argc, char** argv)
{
    // The engine's indexer says a word about each page's fonts; the figures need none of it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s index|open-query|time|top COLLECTION.qhc FILE.qch|QUERY...\n", argv[0]);
        return 2;
    }
    const QString mode = argv[1];
    QHelpEngineCore core(QString::fromLocal8Bit(argv[2]));
    core.setReadOnly(false);  // it writes its collection and its index beside it
    if (!core.setupData()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(core.error()));
        return 1;
    }
    QHelpSearchEngine engine(&core);
    if (mode == "index") {
        if (!core.registerDocumentation(QString::fromLocal8Bit(argv[3]))) {
            std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(core.error()));
            return 1;
        }
        QEventLoop loop;
        QObject::connect(&engine, &QHelpSearchEngine::indexingFinished, &loop, &QEventLoop::quit);
        engine.reindexDocumentation();
        loop.exec();
        return 0;
    }
    for (int q = 3; q < argc; ++q) {
        const QString query = QString::fromLocal8Bit(argv[q]);
        if (mode == "open-query") {
            std::printf("%lld\n", static_cast<long long>(Top(engine, query).size()));
            return 0;
        }
        if (mode == "top") {
            std::printf("%s\n", qPrintable(Top(engine, query).join(' ')));
            continue;
        }
        std::vector<double> times;
        Top(engine, query);
        const auto began = Clock::now();
        while (times.size() < 200 && (times.size() < 10 || Clock::now() - began < std::chrono::seconds(3))) {
            const auto start = Clock::now();
            Top(engine, query);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        std::printf("%.4f\n", times[times.size() / 2]);
    }
    return 0;
}
