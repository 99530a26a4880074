#pragma once

#include <gtest/gtest.h>

#include "platform/ui/ScriptedResponder.h"

// The scripted dialog responder for a test: install it on the stack, script the answers,
// check shown(). A dialog without a scripted answer, or an answer no dialog took, fails the
// current test with the dialog's text.
class ScriptedDialogs : public ui::ScriptedResponder {
  public:
    ScriptedDialogs() {
        setFailureHandler([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    }
};
