// ALSA's mixer library behind a thin seam, and the PC functions' Mixer on one of its simple elements.
#include "AlsaMixer.h"

#include <QRegularExpression>
#include <QSocketNotifier>
#include <alsa/asoundlib.h>
#include <limits>

namespace zq::console {

namespace {
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
} // namespace

struct LibAsoundMixerCalls::Handles {
    snd_mixer_t* mixer = nullptr;
    snd_mixer_elem_t* elem = nullptr; // null again once the card removes it
};

namespace {

int elementChanged(snd_mixer_elem_t* elem, unsigned int mask) {
    if (mask == SND_CTL_EVENT_MASK_REMOVE) {
        auto* h = static_cast<LibAsoundMixerCalls::Handles*>(snd_mixer_elem_get_callback_private(elem));
        if (h && h->elem == elem) h->elem = nullptr;
    }
    return 0;
}

} // namespace

LibAsoundMixerCalls::LibAsoundMixerCalls() : h_(std::make_unique<Handles>()) {
    snd_lib_error_set_handler(quietAlsa);
}

LibAsoundMixerCalls::~LibAsoundMixerCalls() {
    close();
}

int LibAsoundMixerCalls::open(const QByteArray& device) {
    close();
    snd_mixer_t* m = nullptr;
    int rc = snd_mixer_open(&m, 0);
    if (rc < 0) return rc;
    if ((rc = snd_mixer_attach(m, device.constData())) < 0 ||
        (rc = snd_mixer_selem_register(m, nullptr, nullptr)) < 0 || (rc = snd_mixer_load(m)) < 0) {
        snd_mixer_close(m);
        return rc;
    }
    // Events are read only after poll says so, and never wait.
    snd_hctl_t* hctl = nullptr;
    if (snd_mixer_get_hctl(m, device.constData(), &hctl) == 0 && hctl)
        snd_ctl_nonblock(snd_hctl_ctl(hctl), 1);
    h_->mixer = m;
    return 0;
}

void LibAsoundMixerCalls::close() {
    if (h_->mixer) snd_mixer_close(h_->mixer);
    h_->mixer = nullptr;
    h_->elem = nullptr;
}

bool LibAsoundMixerCalls::findElement(const QByteArray& name, unsigned index) {
    h_->elem = nullptr;
    if (!h_->mixer) return false;
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_name(id, name.constData());
    snd_mixer_selem_id_set_index(id, index);
    h_->elem = snd_mixer_find_selem(h_->mixer, id);
    if (!h_->elem) return false;
    snd_mixer_elem_set_callback_private(h_->elem, h_.get());
    snd_mixer_elem_set_callback(h_->elem, elementChanged);
    return true;
}

bool LibAsoundMixerCalls::hasPlaybackVolume() {
    return h_->elem && snd_mixer_selem_has_playback_volume(h_->elem);
}

bool LibAsoundMixerCalls::hasPlaybackSwitch() {
    return h_->elem && snd_mixer_selem_has_playback_switch(h_->elem);
}

int LibAsoundMixerCalls::playbackVolumeRange(long& min, long& max) {
    return h_->elem ? snd_mixer_selem_get_playback_volume_range(h_->elem, &min, &max) : -ENODEV;
}

int LibAsoundMixerCalls::playbackVolume(long& value) {
    return h_->elem ? snd_mixer_selem_get_playback_volume(h_->elem, SND_MIXER_SCHN_FRONT_LEFT, &value)
                    : -ENODEV;
}

int LibAsoundMixerCalls::setPlaybackVolumeAll(long value) {
    return h_->elem ? snd_mixer_selem_set_playback_volume_all(h_->elem, value) : -ENODEV;
}

int LibAsoundMixerCalls::playbackSwitch(int& on) {
    return h_->elem ? snd_mixer_selem_get_playback_switch(h_->elem, SND_MIXER_SCHN_FRONT_LEFT, &on) : -ENODEV;
}

int LibAsoundMixerCalls::setPlaybackSwitchAll(int on) {
    return h_->elem ? snd_mixer_selem_set_playback_switch_all(h_->elem, on) : -ENODEV;
}

std::vector<pollfd> LibAsoundMixerCalls::pollDescriptors() {
    std::vector<pollfd> fds;
    if (!h_->mixer) return fds;
    const int n = snd_mixer_poll_descriptors_count(h_->mixer);
    if (n <= 0) return fds;
    fds.resize(size_t(n));
    const int got = snd_mixer_poll_descriptors(h_->mixer, fds.data(), unsigned(n));
    fds.resize(got > 0 ? size_t(got) : 0);
    return fds;
}

int LibAsoundMixerCalls::handleEvents(const std::vector<pollfd>& ready) {
    if (!h_->mixer) return -ENODEV;
    std::vector<pollfd> fds = ready;
    unsigned short revents = 0;
    const int rc = snd_mixer_poll_descriptors_revents(h_->mixer, fds.data(), unsigned(fds.size()), &revents);
    if (rc < 0) return rc;
    if (revents & (POLLERR | POLLHUP | POLLNVAL)) return -ENODEV;
    if (revents & POLLIN) return snd_mixer_handle_events(h_->mixer);
    return 0;
}

MixerElementName mixerElementName(const QString& control) {
    static const QRegularExpression indexed(QStringLiteral(R"(^(.*),\s*(\d+)$)"));
    QString name = control.trimmed();
    unsigned index = 0;
    const QRegularExpressionMatch m = indexed.match(name);
    if (m.hasMatch()) {
        name = m.captured(1).trimmed();
        index = m.captured(2).toUInt();
    }
    if (name.size() >= 2 && (name.front() == QLatin1Char('\'') || name.front() == QLatin1Char('"')) &&
        name.back() == name.front())
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty()) name = QStringLiteral("Master");
    return {name.toUtf8(), index};
}

AlsaMixer::AlsaMixer(AlsaMixerCalls& calls, const QString& control, QByteArray device)
    : calls_(calls), element_(mixerElementName(control)), device_(std::move(device)) {}

AlsaMixer::~AlsaMixer() {
    notifiers_.clear();
    if (open_) calls_.close();
}

std::optional<MixerControls> AlsaMixer::findControls() {
    if (!tried_) {
        tried_ = true;
        open_ = calls_.open(device_) == 0;
    }
    elementFound_ = open_ && calls_.findElement(element_.name, element_.index);
    if (!elementFound_) return std::nullopt;
    MixerControls c;
    long lo = 0, hi = 0;
    constexpr long kMin = std::numeric_limits<qint32>::min(), kMax = std::numeric_limits<qint32>::max();
    if (calls_.hasPlaybackVolume() && calls_.playbackVolumeRange(lo, hi) == 0 && lo <= hi && lo >= kMin &&
        hi <= kMax) {
        c.volumeId = 0;
        c.volumeMin = qint32(lo);
        c.volumeMax = qint32(hi);
    }
    if (calls_.hasPlaybackSwitch()) c.muteId = 1;
    return c;
}

std::optional<qint32> AlsaMixer::readVolume() {
    long v = 0;
    if (!elementFound_ || calls_.playbackVolume(v) < 0) return std::nullopt;
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(v);
}

bool AlsaMixer::writeVolume(qint32 value) {
    return elementFound_ && calls_.setPlaybackVolumeAll(value) == 0;
}

std::optional<int> AlsaMixer::readMute() {
    int on = 1;
    if (!elementFound_ || calls_.playbackSwitch(on) < 0) return std::nullopt;
    return on ? 0 : 1;
}

bool AlsaMixer::writeMute(int muted) {
    return elementFound_ && calls_.setPlaybackSwitchAll(muted ? 0 : 1) == 0;
}

bool AlsaMixer::watch(std::function<void()> changed) {
    unwatch();
    if (!open_) return false;
    const std::vector<pollfd> fds = calls_.pollDescriptors();
    for (const pollfd& p : fds) {
        for (auto [type, event] : {std::pair{QSocketNotifier::Read, short(POLLIN)},
                                   std::pair{QSocketNotifier::Write, short(POLLOUT)}}) {
            if (!(p.events & event)) continue;
            auto n = std::make_unique<QSocketNotifier>(p.fd, type);
            const int fd = p.fd;
            const short wanted = event; // clang 14 cannot capture a structured binding
            QObject::connect(n.get(), &QSocketNotifier::activated, n.get(),
                             [this, fd, wanted] { descriptorReady(fd, wanted); });
            notifiers_.push_back(std::move(n));
        }
    }
    if (notifiers_.empty()) return false;
    changed_ = std::move(changed);
    return true;
}

void AlsaMixer::unwatch() {
    // A notifier may be the one whose signal runs now: it goes once its handler has returned.
    for (auto& n : notifiers_) {
        n->setEnabled(false);
        n.release()->deleteLater();
    }
    notifiers_.clear();
    changed_ = nullptr;
}

void AlsaMixer::descriptorReady(int fd, short event) {
    std::vector<pollfd> fds = calls_.pollDescriptors();
    for (pollfd& p : fds)
        p.revents = p.fd == fd ? event : 0;
    const int rc = calls_.handleEvents(fds);
    std::function<void()> changed = changed_;
    // A card that went away keeps reporting its descriptors: stop listening, so the loop does not spin.
    if (rc < 0) unwatch();
    if (changed) changed();
}

} // namespace zq::console
