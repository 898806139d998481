// Building each popup dialog from its PNG pictures, as every opening does. The
// bench is linked with the picture loaders wrapped (--wrap), so each build also
// reports the share of its time spent decoding pictures. Beside it, the main
// window's picture packed into runs and drawn whole, packed and plain.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "CMessageDlg.h"
#include "OrvaneRecords.h"
#include "PackedPicture.h"
#include "PngImage.h"
#include "SkinContext.h"

namespace {

using Clock = std::chrono::steady_clock;

// Running totals that the wrapped loaders add to and BuildDialog clears and reads. They are plain
// variables, so the loaders must run on one thread.
double g_decodeSeconds = 0;
int g_decodedPictures = 0;

// Times one wrapped call to a picture loader.
template <typename Call>
QImage Timed(Call call) {
    const auto start = Clock::now();
    QImage image = call();
    g_decodeSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++g_decodedPictures;
    return image;
}

// The skin context of the real program folder, with the real string reader.
void UseProgramFolder() {
    // The context keeps only a raw pointer to this object, so it is static to outlive the dialogs.
    // The library is left open because the object's code lives in it.
    static std::unique_ptr<XmlRW> strings;
    QDir::setCurrent(QStringLiteral(ORVANE_PROGRAM_DIR));
    const std::string library = std::string(ORVANE_PROGRAM_DIR) + "/libCaspel.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(dlerror());
    auto create = reinterpret_cast<CreateXmlFn>(dlsym(handle, "CreateXmlClassInstance"));
    strings.reset(create(u"String/English/gPelmarCenter.xml"));
    SkinContext& context = SkinContext::Current();
    context.programFolder = context.dataFolder = QStringLiteral(ORVANE_PROGRAM_DIR);
    context.strings = strings.get();
}

// The benchmark library may call this several times with growing iteration counts, so the totals
// start from zero on each call. If 100 builds take 0.05 s and 0.02 s of that goes to 300 pictures,
// the share is 0.4, with 200 us and 3 pictures per build.
template <typename Build>
void BuildDialog(benchmark::State& state, Build build) {
    g_decodeSeconds = 0;
    g_decodedPictures = 0;
    double buildSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        build();
        buildSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double builds = double(state.iterations());
    state.counters["decode_share"] = g_decodeSeconds / buildSeconds;
    state.counters["decode_us_per_build"] = g_decodeSeconds * 1e6 / builds;
    state.counters["pictures_per_build"] = g_decodedPictures / builds;
}

void PopupMessageBox(benchmark::State& state) {
    BuildDialog(state, [] {
        // The box is destroyed when the lambda returns, so a build's time covers closing it as
        // well as making it.
        CMessageDlg box(nullptr, CMessageDlg::kQuestion, QStringLiteral("Str_NotFindHardware"));
        benchmark::DoNotOptimize(box.Background());
    });
}

BENCHMARK(PopupMessageBox)->Unit(benchmark::kMicrosecond);

// Callers load the picture before their loop, which keeps decoding out of their timings. The call
// still adds to the decode totals, which does no harm because BuildDialog clears them first.
QImage MainPicture() {
    PngImage png(false);
    return png.LoadSkin(nullptr, 0, 0, QStringLiteral("/central/800_600.png"));
}

void PackMainPicture(benchmark::State& state) {
    const QImage picture = MainPicture();
    for (auto _ : state) benchmark::DoNotOptimize(PackedPicture(picture));
}

// Draws the whole picture into a window-sized image, as the first paint does.
template <typename Draw>
void DrawWhole(benchmark::State& state, const QImage& picture, Draw draw) {
    QImage window(picture.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // The painter is made and ended in each round, so its setup and finish are part of the
        // figure for both the plain and the packed picture.
        QPainter painter(&window);
        draw(painter);
    }
}

void DrawMainPicturePlain(benchmark::State& state) {
    const QImage picture = MainPicture();
    DrawWhole(state, picture, [&](QPainter& painter) { painter.drawImage(QPoint(0, 0), picture); });
}

void DrawMainPicturePacked(benchmark::State& state) {
    const QImage picture = MainPicture();
    // Packed once outside the loop; PackMainPicture measures that cost on its own.
    const PackedPicture packed(picture);
    DrawWhole(state, picture, [&](QPainter& painter) { packed.Draw(painter, packed.rect()); });
}

BENCHMARK(PackMainPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawMainPicturePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawMainPicturePacked)->Unit(benchmark::kMicrosecond);

}  // namespace

extern "C" {
// With --wrap the linker sends outside calls of a loader to its __wrap_ name and binds the __real_
// name to the loader itself. The member functions are declared as free functions with the object
// as first parameter, and extern "C" keeps the mangled names as written. Those names spell out the
// parameter types, so a change to either loader's signature must be repeated here.
QImage __real__ZN8PngImage8LoadSkinEPK6QImageiiRK7QString(PngImage*, const QImage*, int, int, const QString&);
QImage __real__ZN8PngImage8LoadFileERK7QStringS2_(PngImage*, const QString&, const QString&);

QImage __wrap__ZN8PngImage8LoadSkinEPK6QImageiiRK7QString(PngImage* self, const QImage* background, int x,
                                                          int y, const QString& name) {
    return Timed(
        [&] { return __real__ZN8PngImage8LoadSkinEPK6QImageiiRK7QString(self, background, x, y, name); });
}

QImage __wrap__ZN8PngImage8LoadFileERK7QStringS2_(PngImage* self, const QString& folder,
                                                  const QString& name) {
    return Timed([&] { return __real__ZN8PngImage8LoadFileERK7QStringS2_(self, folder, name); });
}
}

// A main of its own, because the dialogs need a QApplication and the skin context before any
// benchmark runs. The platform is set first, since the QApplication constructor picks it.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseProgramFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
