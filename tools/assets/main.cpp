// brenol-assets OUTDIR: draws every picture and synthesises every sound of the game into
// OUTDIR/Images and OUTDIR/Sounds, its icons into OUTDIR/icons and the Windows installer's
// pictures into OUTDIR/installer. brenol-assets --preview OUT.bmp writes a mock screen of
// play and one of a level's intro (OUT-intro.bmp) for judging them together.

#include "Bird.h"
#include "BmpWriter.h"
#include "Hud.h"
#include "Icon.h"
#include "Installer.h"
#include "Palette.h"
#include "Preview.h"
#include "Scenery.h"
#include "SndWriter.h"
#include "Sounds.h"
#include "Sprites.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

void WriteAssets(const std::filesystem::path& out) {
    const std::filesystem::path images = out / "Images";
    const std::filesystem::path sounds = out / "Sounds";
    // Missing parents of out are created too, and a folder that already exists is no error, so the
    // tool can run again into the same place.
    std::filesystem::create_directories(images);
    std::filesystem::create_directories(sounds);
    // One palette serves both drawing and writing: a canvas holds palette indices, so its colours
    // come out right only with the palette it was drawn from.
    const TPalette palette;
    const auto image = [&](const char* name, const TCanvas& canvas) {
        WriteBitmap((images / name).string(), canvas, palette);
    };
    image("Ozadje.bmp", DrawBackground(palette));
    image("Brenol1.bmp", DrawBird(palette, {TWings::Up, false}));
    image("Brenol2.bmp", DrawBird(palette, {TWings::Down, false}));
    image("BrenolO1.bmp", DrawBird(palette, {TWings::Up, true}));
    image("BrenolO2.bmp", DrawBird(palette, {TWings::Down, true}));
    image("Usta.bmp", DrawMouthMask(palette));
    image("Muha1.bmp", DrawFly(palette, true));
    image("Muha2.bmp", DrawFly(palette, false));
    image("Drek.bmp", DrawDropping(palette));
    image("DrekTla.bmp", DrawDroppingMark(palette));
    image("Stevilke.bmp", DrawDigitStrip(palette));
    image("Cas.bmp", DrawLabel(palette, "TIME"));
    image("Tocke.bmp", DrawLabel(palette, "SCORE"));
    image("Stopnja.bmp", DrawLevelLabel(palette));

    // A sound that cannot be written raises an exception that ends WriteAssets at once: the files
    // written before it stay, and main reports the path.
    const auto sound = [&](const char* name, const auto& samples) {
        WriteSound((sounds / name).string(), samples);
    };
    sound("Perut.snd", WingBeatSound());
    sound("Drek.snd", DroppingSound());
    sound("Tocka.snd", PointSound());
    sound("Opozorilo.snd", WarningSound());

    // WriteIcons creates its own folders under icons, so none is made here, unlike the installer
    // folder below.
    WriteIcons(out / "icons", DrawIcon(palette), DrawMaskableIcon(palette), palette);

    const std::filesystem::path installer = out / "installer";
    std::filesystem::create_directories(installer);
    WriteBitmap((installer / "Side.bmp").string(), DrawInstallerSide(palette), palette);
    WriteBitmap((installer / "Header.bmp").string(), DrawInstallerHeader(palette), palette);
}

void WritePreviews(const std::string& path) {
    const TPalette palette;
    WriteBitmap(path, DrawPlayPreview(palette), palette);
    std::filesystem::path intro(path);
    // The suffix goes between stem and extension and the folder is kept: shots/play.bmp gives
    // shots/play-intro.bmp.
    intro.replace_filename(intro.stem().string() + "-intro" + intro.extension().string());
    WriteBitmap(intro.string(), DrawIntroPreview(palette), palette);
}

} // namespace

// Returns 0 only when a whole run finished. Wrong arguments print the usage, an exception prints
// its message, and both fall through to the final return 1, so a build script can tell that the
// assets are incomplete.
int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string_view(argv[1]) == "--preview") {
            WritePreviews(argv[2]);
            return 0;
        }
        // A leading dash is refused as a folder name: a lone --preview without its file shows the
        // usage instead of filling a folder called "--preview".
        if (argc == 2 && argv[1][0] != '-') {
            WriteAssets(argv[1]);
            return 0;
        }
        std::cerr << "usage: brenol-assets OUTDIR\n       brenol-assets --preview OUT.bmp\n";
    } catch (const std::exception& error) {
        std::cerr << "brenol-assets: " << error.what() << '\n';
    }
    return 1;
}
