#pragma once

#include <atomic>
#include <thread>
#include <type_traits>
#include <utility>

// One field of a record. Worker threads (PDF renderer, XML writer of the transfer jobs)
// read records while the main thread writes them: a reader gets the whole old or the whole
// new value, never a mix. Nothing spans several fields.
template <class T, bool = std::is_trivially_copyable_v<T> && (sizeof(T) <= 8)>
class Feld {
  public:
    Feld() : wert_(T{}) {}
    explicit Feld(T wert) : wert_(wert) {}
    Feld(const Feld&) = delete;
    Feld& operator=(const Feld&) = delete;

    T get() const { return wert_.load(std::memory_order_acquire); }
    void set(T wert) { wert_.store(wert, std::memory_order_release); }

  private:
    std::atomic<T> wert_;
};

// Values with a reference count or heap data (QString, QDateTime, std::shared_ptr): the copy
// is taken under a tiny spin lock; the old value is released outside of it.
template <class T>
class Feld<T, false> {
  public:
    Feld() = default;
    explicit Feld(T wert) : wert_(std::move(wert)) {}
    Feld(const Feld&) = delete;
    Feld& operator=(const Feld&) = delete;

    T get() const {
        Sperre s(sperre_);
        return wert_;
    }
    void set(T wert) {
        {
            Sperre s(sperre_);
            std::swap(wert_, wert);
        }
        // wert now holds the old value and is released here, outside the lock.
    }

  private:
    class Sperre {
      public:
        explicit Sperre(std::atomic_flag& f) : f_(f) {
            while (f_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~Sperre() { f_.clear(std::memory_order_release); }

      private:
        std::atomic_flag& f_;
    };

    mutable std::atomic_flag sperre_;
    T wert_{};
};
