// The Options panel is built and its font list filled while the window
// starts, before anything is shown; both must stay a small part of the
// start-up, also on a desktop with many fonts installed.
#include "app/TForm1.h"
#include "app/options/OptionsPanel.h"
#include "app/options/OptionsPanelWidgets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The whole window, settings file missing: what a first start costs.
void WindowStartUp(benchmark::State& state)
{
    for (auto _ : state) {
        TForm1 form;
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(WindowStartUp)->Unit(benchmark::kMillisecond);

// The panel's controls alone, on a body of their own.
void OptionsPanelControls(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget body;
        benchmark::DoNotOptimize(BuildOptionsPanel(&body));
    }
}
BENCHMARK(OptionsPanelControls)->Unit(benchmark::kMillisecond);

// Filling the font list with every installed family and selecting the
// editor font in it.
void FontListFill(benchmark::State& state)
{
    TForm1 form;
    for (auto _ : state)
        form.options().FillFontLists();
    state.counters["families"] = double(QFontDatabase::families().size());
}
BENCHMARK(FontListFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("KIVOEDIT_CONFIG_DIR", config.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
