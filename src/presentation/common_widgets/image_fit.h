#pragma once

// How a picture fills the box it is shown in.
enum class ImageFit {
    contain, // the whole picture, as large as fits; the rest of the box stays empty
    cover,   // the box filled, the picture's overflow cut off evenly on both sides
};
