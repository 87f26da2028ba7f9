// The PC's master volume and mute on ALSA's mixer library; changes by other programs followed in the event
// loop.
#pragma once

#include "PcFunctions.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <poll.h>
#include <vector>

class QSocketNotifier;

namespace zq::console {

// The snd_mixer_* calls the console makes, one for one, so that a test can stand in for a sound card.
// Results are ALSA's: 0 or a negative error number.
class AlsaMixerCalls {
public:
    virtual ~AlsaMixerCalls() = default;
    // snd_mixer_open, snd_mixer_attach(device), snd_mixer_selem_register, snd_mixer_load.
    virtual int open(const QByteArray& device) = 0;
    virtual void close() = 0;
    // snd_mixer_find_selem for the simple element name,index; false when there is none.
    virtual bool findElement(const QByteArray& name, unsigned index) = 0;
    virtual bool hasPlaybackVolume() = 0;
    virtual bool hasPlaybackSwitch() = 0;
    virtual int playbackVolumeRange(long& min, long& max) = 0;
    virtual int playbackVolume(long& value) = 0; // the first channel
    virtual int setPlaybackVolumeAll(long value) = 0;
    virtual int playbackSwitch(int& on) = 0; // the first channel; 1 sounding, 0 muted
    virtual int setPlaybackSwitchAll(int on) = 0;
    // snd_mixer_poll_descriptors.
    virtual std::vector<pollfd> pollDescriptors() = 0;
    // snd_mixer_poll_descriptors_revents and snd_mixer_handle_events after poll reported `revents`.
    virtual int handleEvents(const std::vector<pollfd>& ready) = 0;
};

// libasound itself. Its error printing is silenced: a computer without a sound card is no error here.
class LibAsoundMixerCalls : public AlsaMixerCalls {
public:
    LibAsoundMixerCalls();
    ~LibAsoundMixerCalls() override;
    int open(const QByteArray& device) override;
    void close() override;
    bool findElement(const QByteArray& name, unsigned index) override;
    bool hasPlaybackVolume() override;
    bool hasPlaybackSwitch() override;
    int playbackVolumeRange(long& min, long& max) override;
    int playbackVolume(long& value) override;
    int setPlaybackVolumeAll(long value) override;
    int playbackSwitch(int& on) override;
    int setPlaybackSwitchAll(int on) override;
    std::vector<pollfd> pollDescriptors() override;
    int handleEvents(const std::vector<pollfd>& ready) override;

    struct Handles; // the mixer and the element, as the element's change callback sees them

private:
    std::unique_ptr<Handles> h_;
};

// The simple element the setting MixerControl names: "Master", or "Name,index" for a further one.
struct MixerElementName {
    QByteArray name;
    unsigned index = 0;
    bool operator==(const MixerElementName&) const = default;
};
MixerElementName mixerElementName(const QString& control);

// The Mixer of the PC functions on one simple element of one ALSA device ("default": the card the system
// uses). The mixer is opened once, by findControls.
class AlsaMixer : public Mixer {
public:
    AlsaMixer(AlsaMixerCalls& calls, const QString& control, QByteArray device = "default");
    ~AlsaMixer() override;

    std::optional<MixerControls> findControls() override;
    bool opened() const override { return open_; }
    std::optional<qint32> readVolume() override;
    bool writeVolume(qint32 value) override;
    std::optional<int> readMute() override;
    bool writeMute(int muted) override;
    bool watch(std::function<void()> changed) override;
    void unwatch() override;
    bool watching() const { return !notifiers_.empty(); }

private:
    void descriptorReady(int fd, short event);

    AlsaMixerCalls& calls_;
    MixerElementName element_;
    QByteArray device_;
    bool tried_ = false;
    bool open_ = false;
    bool elementFound_ = false;
    std::function<void()> changed_;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

} // namespace zq::console
