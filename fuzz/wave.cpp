// Fuzz target: the wave loader (header check, then the mixer's decoders) on file bytes.
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>

#include "sound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        std::fprintf(stderr, "fuzz: no audio: %s\n", SDL_GetError());
        std::exit(2);
    }
    Mix_Init(MIX_INIT_MP3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (Mix_Chunk* chunk = platform::DecodeWave({data, size})) Mix_FreeChunk(chunk);
    return 0;
}
