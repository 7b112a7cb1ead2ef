#pragma once
// Runs work on a thread of its own with the given stack size, so that a test can show that deep
// nesting fits the stack of a host's thread (1 MiB by default on Windows), sanitizers included.
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <pthread.h>

namespace vx::test {

inline void RunOnStack(std::size_t stackSize, const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stackSize);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

} // namespace vx::test
