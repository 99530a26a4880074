#pragma once

#include <any>
#include <functional>

#include "platform/ui/tree/FetchBuffer.h"

namespace ui {

// What a window supplies to fill its tree on demand.
//
// prepare(parent, state) runs first for a node being opened (parent is nullptr for the top
// level); it makes the children ready and answers whether there are any. Without it every
// node is taken to have children. fetch(buffer) then adds children through the buffer, once
// per chunk, as long as the tree needs more and the loader keeps up: adding fewer nodes than
// the buffer asks for ends the list.
//
// state is the loader's own slot for that parent (a cursor, a row set): it lives with the
// node being opened, or with the tree for the top level, so trees and nodes never share it.
struct TreeLoader {
    std::function<bool(TreeNode* parent, std::any& state)> prepare;
    std::function<void(FetchBuffer& buffer)> fetch;
};

}  // namespace ui
