// The start-up preload: the cached images and sheets decoded into textures,
// the songs opened and started paused, the sounds loaded, as the game does
// it (BM_Preload), beside a bare SDL program decoding the same files into
// textures and samples on the same kind of target (BM_BarePreload). Their
// ratio is the preload's overhead.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "platform/Engine.h"

namespace {

namespace fs = std::filesystem;

// Only the bare run reads this list; BM_Preload calls preloadImages(), which takes no list from
// here. An image added to or dropped from the game's preload has to be changed here too, or the
// two timings no longer cover the same work.
const char* const kImages[] = {
    "images/background.jpg", "images/spinner.png", "images/title.png",
    "images/scrollitempanel.png", "images/hole.png", "images/path.png",
    "images/peg.png", "images/question.png", "images/shadow.png",
    "images/uisheet.png", "images/layoutsheet.png",
};
// Opened by the bare run only, so it has to be kept in step with the songs that
// AudioManager::startUp() opens.
const char* const kSongs[] = {
    "media/zadudivo_awards_44k_48kbps_mono.mp3",
    "media/zadudivo_ingame_44k_48kbps_mono.mp3",
    "media/zadudivo_title_44k_48kbps_mono.mp3",
};

// The game's own asset folder, and a data folder of the run's own.
struct AssetFolder {
    fs::path dir = VELLORA_ASSET_DIR;
    // The process id in the name keeps two runs on one machine out of each other's data.
    fs::path data = fs::temp_directory_path() / ("vellora-preload-" + std::to_string(::getpid()));
    // Removes the run's own data folder only; the asset folder is read and never cleaned up.
    ~AssetFolder() { fs::remove_all(data); }
    // Lists the .wav files directly inside media, without descending into subfolders. The order is
    // whatever the directory gives, and a missing media folder throws.
    std::vector<std::string> sounds() const {
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir / "media"))
            if (e.path().extension() == ".wav") files.push_back(e.path().string());
        return files;
    }
};

void BM_Preload(benchmark::State& state) {
    AssetFolder assets;
    for (auto _ : state) {
        state.PauseTiming();
        plat::EngineOptions o;
        o.headless = true;
        o.pixelWidth = 480;
        o.pixelHeight = 853;
        o.assetDir = assets.dir.string();
        o.dataDir = assets.data.string();
        auto engine = std::make_unique<plat::Engine>(o);
        // A fresh global cache for each iteration, so images decoded in one pass cannot be reused
        // by the next and shorten its time.
        CSH = std::make_unique<CacheManager>();
        auto audio = std::make_unique<AudioManager>(engine->audio(), engine->timers(), [] { return std::nullopt; },
                                                    [](const std::string&, const std::string&) {});
        // Only the two calls below are timed; building the engine and the managers stays outside
        // the measurement.
        state.ResumeTiming();
        preloadImages();
        audio->startUp();
        state.PauseTiming();
        // The audio manager was built from the engine's audio and timers, so it goes first and the
        // engine last.
        audio.reset();
        CSH.reset();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Preload)->Unit(benchmark::kMillisecond);

void BM_BarePreload(benchmark::State& state) {
    AssetFolder assets;
    // Listed once before the loop, so the directory walk is not part of the timing.
    const auto sounds = assets.sounds();
    mpg123_init();
    // One pixel is enough, because nothing is drawn: the renderer exists only so that textures can
    // be created.
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(window);
    for (auto _ : state) {
        std::vector<SDL_Texture*> textures;
        for (const char* file : kImages) {
            SDL_Surface* s = IMG_Load((assets.dir / file).c_str());
            if (!s) continue;
            textures.push_back(SDL_CreateTextureFromSurface(r, s));
            SDL_FreeSurface(s);
        }
        std::vector<mpg123_handle*> songs;
        for (const char* file : kSongs) {
            mpg123_handle* h = mpg123_new(nullptr, nullptr);
            // Parameters are set before the open so they apply to the stream from its start: mono
            // float output, the same shape the sounds below are converted to.
            mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_MONO_MIX | MPG123_FORCE_FLOAT, 0);
            long rate = 0;
            int channels = 0, encoding = 0;
            // Asking for the format makes the decoder read as far as the first frame header, so
            // the timing includes some parsing as well as the open.
            if (mpg123_open(h, (assets.dir / file).c_str()) == MPG123_OK) mpg123_getformat(h, &rate, &channels, &encoding);
            // Kept even when the open failed, so that the cleanup below still deletes the handle.
            songs.push_back(h);
        }
        for (const auto& file : sounds) {
            SDL_AudioSpec spec;
            Uint8* buf = nullptr;
            Uint32 len = 0;
            if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) continue;
            SDL_AudioCVT cvt;
            SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, 44100);
            cvt.len = static_cast<int>(len);
            // The conversion works in place, so the buffer needs room for its largest stage. For
            // example, 1000 bytes of 16-bit mono at 44100 Hz become 2000 bytes of float, which
            // takes a len_mult of at least 2. The floor of 1 leaves room for the copy of the
            // source.
            std::vector<Uint8> out(static_cast<size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
            SDL_memcpy(out.data(), buf, len);
            cvt.buf = out.data();
            // When the file already has the target format there is nothing to convert, and the
            // copied bytes are the result.
            if (cvt.needed) SDL_ConvertAudio(&cvt);
            benchmark::DoNotOptimize(out.data());
            SDL_FreeWAV(buf);
        }
        state.PauseTiming();
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        for (mpg123_handle* h : songs) {
            mpg123_close(h);
            mpg123_delete(h);
        }
        state.ResumeTiming();
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(window);
}
BENCHMARK(BM_BarePreload)->Unit(benchmark::kMillisecond);

}  // namespace
