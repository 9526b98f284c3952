#pragma once

namespace korvo {

class CKorvoObjectList;

/** For a view that cannot be made without the model. Throws `CResourceException` when there is none. */
CKorvoObjectList& RequireModel();

}  // namespace korvo
