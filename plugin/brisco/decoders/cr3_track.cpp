/*
 * Picks the index of the raw track, an override coming before the caller's default. The shorter
 * form fetches the user's override and passes it on; the longer one makes the choice and checks
 * it.
 */
#include "brisco/decoders/cr3_track.hpp"

#include "brisco/envparams.hpp"

namespace brisco::decoders::cr3 {

BriscoResult<std::size_t> raw_track(const formats::bmff::MovieBox& moov, std::size_t default_track) {
    return raw_track(moov, default_track, envparams::crx_raw_track());
}

BriscoResult<std::size_t> raw_track(const formats::bmff::MovieBox& moov, std::size_t default_track,
                                    std::optional<std::size_t> override_track) {
    const std::size_t track = override_track.value_or(default_track);
    // The default is checked too. With 3 tracks, index 2 is the last accepted.
    if (track >= moov.tracks.size())
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("Raw track {} is beyond the file's {} tracks", track, moov.tracks.size())));
    return track;
}

}  // namespace brisco::decoders::cr3
