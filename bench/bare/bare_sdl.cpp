// The yardstick for the window benchmarks: a bare SDL program that opens a window as the game
// does (hidden until its vsynced renderer exists) and presents cleared frames at the display rate
// (60 a second by the clock where vsync does not hold frames back), nothing else. It prints when
// its first frame was presented, measured as the game measures it.
//
//   bare_sdl [--frames N]      (default: until the window closes or a signal)
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// Milliseconds since the kernel started this process (field 22 of /proc/self/stat).
double msSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && (fields >> field); ++i) {
    }
    unsigned long long ticks = 0;
    timespec now{};
    if (!(fields >> ticks) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double started = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started) * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    long long frames = 0;
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::atoll(argv[2]);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_ShowWindow(window);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(16667);
    auto deadline = Clock::now();
    int fast = 0;
    bool limit = false;
    for (long long n = 0; !gStop && (frames <= 0 || n < frames); ++n) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) quit |= e.type == SDL_QUIT;
        if (quit) break;
        const auto start = Clock::now();
        SDL_SetRenderDrawColor(renderer, 30, 40, 70, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (n == 0) std::printf("first frame presented %.0f ms after process start\n", msSinceProcessStart());
        std::fflush(stdout);
        // As the game does: vsync that returns at once is replaced by the clock.
        if (!limit && Clock::now() - start < period / 4 && ++fast >= 10) limit = true;
        if (limit) {
            deadline += period;
            if (deadline < Clock::now()) deadline = Clock::now();
            std::this_thread::sleep_until(deadline);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
