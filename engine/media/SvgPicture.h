#pragma once
// An SVG illustration (librsvg), drawn at the size it is shown at. Its natural size is the
// document's width and height (or its viewBox) in pixels, which the app's art gives in reference
// units. Only the document itself is read: it can refer to no other file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/media/VectorPicture.h"

namespace engine::media {

class SvgPicture final : public VectorPicture {
  public:
    // Files larger than this are refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    static Result<std::shared_ptr<SvgPicture>> FromData(std::string_view svg);
    static Result<std::shared_ptr<SvgPicture>> Load(const std::filesystem::path& path);

    ~SvgPicture() override;
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    Vec2 NaturalSize() const override { return size_; }

  protected:
    std::optional<Texture> Rasterise(int width, int height) const override;

  private:
    SvgPicture(void* handle, Vec2 size) : handle_(handle), size_(size) {}

    void* handle_;  // the parsed document (RsvgHandle)
    Vec2 size_;
};

}  // namespace engine::media
