// What one mouse move in the colour dialog costs: a drag in the strip
// redraws the 256 x 256 rectangle, a drag in the rectangle redraws the
// strip. Measured for each preview mode, with and without web-safe
// rounding, on the pixel arithmetic alone and through the dialog itself
// (mouse event, redraw, fields and swatches; offscreen, without the final
// paint to the screen). The goal is 2 ms per rectangle redraw.
#include "colour/ColorImage.h"
#include "colour/ColorPlanes.h"
#include "colour/KivoColorSelectForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

const char* ModeName(int mode)
{
    static const char* names[] = {"HSV", "Red", "Green", "Blue"};
    return names[mode];
}

void SetLabel(benchmark::State& state)
{
    state.SetLabel(
        std::string(ModeName(int(state.range(0)))) + (state.range(1) ? " web-safe" : ""));
}

void BM_DrawRectangle(benchmark::State& state)
{
    const auto mode = PreviewMode(state.range(0));
    const bool webSafe = state.range(1);
    std::vector<uchar> bits(3 * kRectangleSize * kRectangleSize);
    double hue = 0;
    for (auto _ : state) {
        // A new strip colour each time, as while dragging.
        hue = hue >= 0.99 ? 0 : hue + 0.01;
        DrawRectangle(mode, SpectrumColorAt(mode, hue), webSafe, bits.data(), 3 * kRectangleSize);
        benchmark::DoNotOptimize(bits.data());
    }
    SetLabel(state);
}

void BM_DrawSpectrum(benchmark::State& state)
{
    const auto mode = PreviewMode(state.range(0));
    const bool webSafe = state.range(1);
    const int stride = 3 * kSpectrumWidth;
    std::vector<uchar> bits(size_t(stride) * kSpectrumHeight);
    int x = 0;
    for (auto _ : state) {
        x = (x + 7) % 256;
        DrawSpectrum(mode, x, 255 - x, {0.3, 0.6, 0.9}, webSafe, bits.data(), stride);
        benchmark::DoNotOptimize(bits.data());
    }
    SetLabel(state);
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint pos)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// One mouse move of a drag in the strip or in the rectangle, through the
// dialog's handlers: the other picture redrawn, fields and swatches set.
void DialogDrag(benchmark::State& state, const char* pictureName, int extent)
{
    TKivoColorSelectForm dialog;
    dialog.SetColor(0x3366CC);
    dialog.SetOptions(
        state.range(1) ? TColorDialogOptions(cdpWebSafeChecked) : TColorDialogOptions());
    // After the options: checking "Web-Safe" at opening starts from HSV.
    TKivoColorSelectForm::SetCurrentPreviewMode(PreviewMode(state.range(0)));
    dialog.show();
    auto* picture = dialog.findChild<ColorImage*>(QLatin1String(pictureName));
    SendMouse(picture, QEvent::MouseButtonPress, QPoint(5, 0));
    int y = 0;
    for (auto _ : state) {
        y = (y + 1) % extent;
        SendMouse(picture, QEvent::MouseMove, QPoint(5 + y % 200, y));
    }
    SendMouse(picture, QEvent::MouseButtonRelease, QPoint(5, y));
    SetLabel(state);
}

void BM_DialogStripDragMove(benchmark::State& state)
{
    DialogDrag(state, "SpectrumImage", kSpectrumHeight);
}

void BM_DialogRectangleDragMove(benchmark::State& state)
{
    DialogDrag(state, "RectangleImage", kRectangleSize);
}

void ModesAndRounding(benchmark::internal::Benchmark* b)
{
    for (int mode = 0; mode < 4; ++mode)
        for (int webSafe = 0; webSafe < 2; ++webSafe)
            b->Args({mode, webSafe});
    b->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_DrawRectangle)->Apply(ModesAndRounding);
BENCHMARK(BM_DrawSpectrum)->Apply(ModesAndRounding);
BENCHMARK(BM_DialogStripDragMove)->Apply(ModesAndRounding);
BENCHMARK(BM_DialogRectangleDragMove)->Apply(ModesAndRounding);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
