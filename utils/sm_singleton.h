#pragma once
// One process-wide instance per class, built on first use (thread-safe) and
// destroyed after the entry function returns, in reverse order of creation.

namespace sm {

template <typename T>
class Singleton {
  public:
    static T* Instance() {
        static T instance{};
        return &instance;
    }

  protected:
    Singleton() = default;
    ~Singleton() = default;
};

}  // namespace sm
