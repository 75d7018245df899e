// Shared test fakes and fixtures are added here as they are written.
