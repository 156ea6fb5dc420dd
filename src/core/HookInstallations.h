#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// Lower libraries reach upwards (the link to the main window, the encodings to the block
// catalogue) through std::function hooks. Whoever fills a hook empties it again with its own
// lifetime, so that no hook calls into an object that is gone: an owner keeps one of these,
// installs through it, and removes everything when it goes (or earlier, with removeAll()).
class HookInstallations {
public:
    HookInstallations() = default;
    HookInstallations(const HookInstallations&) = delete;
    HookInstallations& operator=(const HookInstallations&) = delete;
    ~HookInstallations() { removeAll(); }

    // Puts fn into the hook; what the hook held before comes back on removal.
    template <typename Signature>
    void install(std::function<Signature>& hook, std::type_identity_t<std::function<Signature>> fn) {
        std::function<Signature> previous = std::exchange(hook, std::move(fn));
        restores_.push_back(
            [&hook, previous = std::move(previous)]() mutable { hook = std::move(previous); });
    }

    // Restores every hook, the latest installation first.
    void removeAll() {
        while (!restores_.empty()) {
            std::function<void()> restore = std::move(restores_.back());
            restores_.pop_back();
            restore();
        }
    }

private:
    std::vector<std::function<void()>> restores_;
};
