/*
 * Starts its track through SoundManager when enabled, at the menu or ride volume, and can fade the
 * music out when disabled or destroyed.
 */
#include "game/services/sound/MusicPlayer.h"

#include "game/services/sound/SoundManager.h"

void MusicPlayer::OnEnable() {
    if (clipNameToPlay.empty() || !soundKeeper) return;
    // Read before PlayMusic, which replaces the current clip.
    previousClip = SoundManager::GetCurrentClip();
    const Clip clip = soundKeeper->GetClip(clipNameToPlay);
    if (isMainMenu)
        SoundManager::PlayMusic(clip, SoundManager::musicVolume(), MusicVolumeSetting::Menu);
    else
        SoundManager::PlayMusic(clip, SoundManager::inGamemusicVolume(), MusicVolumeSetting::InGame);
}

void MusicPlayer::OnDisable() {
    if (stopMusicOndisable) SoundManager::StopMusic();
}

void MusicPlayer::OnDestroy() {
    if (stopMusicOndisable) SoundManager::StopMusic();
}
